/*
 * Loads, changes and saves the local player's record. A guest's record is kept as JSON in the
 * settings store, so the coin, score and cosmetic methods end in SaveIfGuest, which leaves other
 * login types changed in memory only. LoadData relies on the login type being set beforehand, and
 * on a filled shop catalogue if a new guest is to receive its selections.
 */
#include "game/backend/profile/PlayerProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "game/backend/api/APIManager.h"
#include "game/match/ConstantKeys.h"
#include "game/shop/ShopManager.h"

void PlayerProfile::LoadData() {
    if (LoginType != ::LoginType::GuestLogin) return;
    auto& store = engine::SettingsStore::Default();
    if (store.HasKey(ConstantKeys::PLAYER_DATA)) {
        if (auto stored = engine::json::Read<User>(store.GetString(ConstantKeys::PLAYER_DATA))) {
            playerData = *stored;
            return;
        }
        // The old record is kept aside rather than overwritten by the new guest below.
        store.SetString(std::string(ConstantKeys::PLAYER_DATA) + ".unreadable", store.GetString(ConstantKeys::PLAYER_DATA));
        engine::Log::Error("the stored player record cannot be read; it was kept as player_data.unreadable and a new guest starts");
    }
    // Reached when no record is stored or the stored one could not be read.
    User user;
    user.coins = 1000;
    user.avatar = 1;
    user.experience_points = 100;
    user.id = engine::Random::Range(111111, 999999);
    // The name carries the id: 123456 becomes "Guest_123456".
    user.name = "Guest_" + std::to_string(user.id);
    playerData = user;
    // Saved before the shop is looked up, so the guest is kept even when there is no shop and the
    // method returns early.
    SavePlayerData();

    // A new guest starts with what the shop catalogue (loaded just before) marks as selected.
    ShopManager* shop = engine::FindObjectOfType<ShopManager>(true);
    if (!shop) return;
    for (const CharacterData& character : shop->shopData_Ref.characters) {
        // The first selected character wins: if the second and third are both marked, only the
        // second and its first selected outfit are taken, and the break below ends the search.
        if (!character.isSelected) continue;
        SetSelectedCharacter(character.shortcode.value_or(""));
        for (const OutFitData& outfit : character.outfits) {
            if (outfit.isSelected) {
                SetSelectedOutfit(outfit.shortCode.value_or(""));
                break;
            }
        }
        break;
    }
    for (const PaddleData& paddle : shop->shopData_Ref.paddles) {
        if (paddle.isSelected) {
            SetSelectedPaddle(paddle.shortcode.value_or(""));
            break;
        }
    }
}

// Writes whatever the login type is; the check for a guest belongs to SaveIfGuest or the caller.
void PlayerProfile::SavePlayerData() {
    engine::SettingsStore::Default().SetString(ConstantKeys::PLAYER_DATA, engine::json::Write(playerData));
}

void PlayerProfile::SaveIfGuest() {
    if (LoginType == ::LoginType::GuestLogin) SavePlayerData();
}

void PlayerProfile::AddCoins(int value) {
    playerData.coins += value;
    SaveIfGuest();
    // Raised last, so listeners that read the balance see the new value.
    onPlayerCoinsUpdated.Raise();
}

void PlayerProfile::DeductCoins(int value) {
    playerData.coins -= value;
    SaveIfGuest();
    onPlayerCoinsUpdated.Raise();
}

void PlayerProfile::AddScore(int value) {
    playerData.experience_points += value;
    SaveIfGuest();
}

void PlayerProfile::DeductScore(int value) {
    playerData.experience_points -= value;
    SaveIfGuest();
}

void PlayerProfile::AddTournamentCount() { playerData.tournaments_won += 1; }

void PlayerProfile::SetSelectedCharacter(const std::string& shortCode) {
    playerData.selected_character = shortCode;
    SaveIfGuest();
}

void PlayerProfile::SetSelectedOutfit(const std::string& shortCode) {
    playerData.selected_outfit = shortCode;
    SaveIfGuest();
}

void PlayerProfile::SetSelectedPaddle(const std::string& shortCode) {
    playerData.selected_paddle = shortCode;
    SaveIfGuest();
}

// A guest's choice takes effect at once. For anyone else nothing changes until the backend
// answers, and then the avatar number in its answer is used, not the one requested.
void PlayerProfile::ChangeAvatar(int newAvatarID) {
    if (LoginType == ::LoginType::GuestLogin) {
        playerData.avatar = newAvatarID;
        onPlayerAvtarUpdated.Raise();
        SavePlayerData();
        return;
    }
    if (!APIManager::Instance) {
        engine::Log::Error("the avatar cannot be changed: the REST client is not in the scene");
        return;
    }
    APIManager::Instance->UpdateAvatar_Call(newAvatarID, true, [this](const SocialLoginResponse& response) {
        // A refused or incomplete answer leaves the old avatar and raises no event.
        if (!response.status || !response.data || !response.data->user) return;
        playerData.avatar = response.data->user->avatar;
        onPlayerAvtarUpdated.Raise();
        if (onAvatarChangeConfirmed) onAvatarChangeConfirmed();
    });
}

// Avatar numbers start at 1. With five pictures, number 3 gives entry 2, while 0 and 6 are out of
// range and give the first picture; an empty list gives null.
std::shared_ptr<engine::Texture> PlayerProfile::GetAvatarSpriteByIndex(int index) const {
    if (avatarSpriteList.empty()) return nullptr;
    if (index < 1 || index > static_cast<int>(avatarSpriteList.size())) return avatarSpriteList.front();
    return avatarSpriteList[static_cast<size_t>(index - 1)];
}
