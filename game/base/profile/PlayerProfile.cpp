/*
 * Applies changes to the player record and decides when they reach the settings store. The coin,
 * score and cosmetic methods edit playerData and then call SaveIfGuest, so a signed-in player's
 * edits stay in memory here. Coin changes also raise an event, after saving. A signed-in player's
 * avatar change takes a longer path, through avatarRequests and back in a callback.
 */
#include "game/base/profile/PlayerProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtilities.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/IAvatarRequests.h"
#include "game/base/profile/IStartingCosmetics.h"
#include "game/base/vocabulary/ConstantKeys.h"

void PlayerProfile::LoadData() {
    if (LoginType != ::LoginType::GuestLogin) return;
    auto& store = engine::SettingsStore::Default();
    if (store.HasKey(ConstantKeys::PLAYER_DATA)) {
        // A readable record ends the load here, so a returning guest never receives the starting
        // values or the catalogue's selections.
        if (auto stored = engine::json::Read<User>(store.GetString(ConstantKeys::PLAYER_DATA))) {
            playerData = *stored;
            return;
        }
        // The old record is kept aside rather than overwritten by the new guest below.
        const std::string asideKey = std::string(ConstantKeys::PLAYER_DATA) + ".unreadable";
        // The result of the write picks the message, so the log reports a kept copy only when the
        // store accepted it. The new guest's save below then replaces the unreadable record under
        // the original key.
        if (store.SetString(asideKey, store.GetString(ConstantKeys::PLAYER_DATA))) {
            engine::Log::Error("the stored player record cannot be read; it was kept as " + asideKey + " and a new guest starts");
        } else {
            engine::Log::Error("the stored player record cannot be read and could not be kept as " + asideKey +
                               " (the settings store is not saving); a new guest starts");
        }
    }
    User user;
    user.coins = 1000;
    user.avatar = 1;
    user.experience_points = 100;
    user.id = engine::Random::Range(111111, 999999);
    user.name = "Guest_" + std::to_string(user.id);
    playerData = user;
    // Stores the guest before the catalogue is searched, because a scene without one returns early
    // below.
    SavePlayerData();

    // A new guest starts with what the shop catalogue (loaded just before) marks as selected.
    const IStartingCosmetics* shop = engine::FindObjectOfType<IStartingCosmetics>(true);
    if (!shop) return;
    const StartingCosmetics cosmetics = shop->SelectedCosmetics();
    // Each setter saves again for the guest; a cosmetic the catalogue does not mark stays unset in
    // the record.
    if (cosmetics.character) SetSelectedCharacter(*cosmetics.character);
    if (cosmetics.outfit) SetSelectedOutfit(*cosmetics.outfit);
    if (cosmetics.paddle) SetSelectedPaddle(*cosmetics.paddle);
}

void PlayerProfile::SavePlayerData() {
    engine::SettingsStore::Default().SetString(ConstantKeys::PLAYER_DATA, engine::json::Write(playerData));
}

void PlayerProfile::SaveIfGuest() {
    if (LoginType == ::LoginType::GuestLogin) SavePlayerData();
}

void PlayerProfile::AddCoins(int value) {
    // The saturating sum stops at the limit of int instead of overflowing: 2147483600 plus 100
    // gives 2147483647.
    playerData.coins = engine::SaturatingAdd(playerData.coins, value);
    SaveIfGuest();
    onPlayerCoinsUpdated.Raise();
}

// Does not test the balance: 200 less 300 gives -100. CanBuyThisItem tells beforehand whether a
// price is covered.
void PlayerProfile::DeductCoins(int value) {
    playerData.coins = engine::SaturatingSubtract(playerData.coins, value);
    SaveIfGuest();
    onPlayerCoinsUpdated.Raise();
}

void PlayerProfile::AddScore(int value) {
    playerData.experience_points = engine::SaturatingAdd(playerData.experience_points, value);
    SaveIfGuest();
}

void PlayerProfile::DeductScore(int value) {
    playerData.experience_points = engine::SaturatingSubtract(playerData.experience_points, value);
    SaveIfGuest();
}

void PlayerProfile::AddTournamentCount() {
    playerData.tournaments_won = engine::SaturatingAdd(playerData.tournaments_won, 1);
}

// Replaces both totals instead of adding to them, and does not save, since these figures are the
// backend's. The event lets listeners pick up the corrected coins.
void PlayerProfile::AdoptServerTotals(int coins, int experience) {
    playerData.coins = coins;
    playerData.experience_points = experience;
    onPlayerCoinsUpdated.Raise();
}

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

// A guest's avatar changes immediately and is saved. A signed-in player's waits for the backend,
// so the old avatar remains until the callback runs with a recorded number.
void PlayerProfile::ChangeAvatar(int newAvatarID) {
    if (LoginType == ::LoginType::GuestLogin) {
        playerData.avatar = newAvatarID;
        onPlayerAvtarUpdated.Raise();
        SavePlayerData();
        return;
    }
    if (!avatarRequests) {
        engine::Log::Error("the avatar cannot be changed: the REST client is not in the scene");
        return;
    }
    // The callback holds a raw pointer to this profile, which must still exist when the answer
    // arrives.
    avatarRequests->RequestAvatarChange(newAvatarID, [this](std::optional<int> recordedAvatar) {
        if (!recordedAvatar) return;
        // Takes the number the backend recorded, which need not be the one asked for.
        playerData.avatar = *recordedAvatar;
        onPlayerAvtarUpdated.Raise();
        if (onAvatarChangeConfirmed) onAvatarChangeConfirmed();
    });
}

std::shared_ptr<engine::Texture> PlayerProfile::GetAvatarSpriteByIndex(int index) const {
    if (avatarSpriteList.empty()) return nullptr;
    // Numbers start at 1, so with four pictures 4 gives entry 3, and 0 or 5 falls back to the
    // first picture.
    if (index < 1 || index > static_cast<int>(avatarSpriteList.size())) return avatarSpriteList.front();
    return avatarSpriteList[static_cast<size_t>(index - 1)];
}
