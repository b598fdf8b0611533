#include "game/backend/profile/PlayerProfile.h"

#include "engine/core/JsonRecord.h"
#include "engine/storage/SettingsStore.h"
#include "game/match/ConstantKeys.h"

void PlayerProfile::LoadData() {
    if (LoginType != ::LoginType::GuestLogin) return;
    // Reading or creating the guest's record joins here with the guest sign-in.
}

void PlayerProfile::SavePlayerData() {
    engine::SettingsStore::Default().SetString(ConstantKeys::PLAYER_DATA, engine::json::Write(playerData));
}

void PlayerProfile::SaveIfGuest() {
    if (LoginType == ::LoginType::GuestLogin) SavePlayerData();
}

void PlayerProfile::AddCoins(int value) {
    playerData.coins += value;
    SaveIfGuest();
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

void PlayerProfile::ChangeAvatar(int newAvatarID) {
    // The guest and signed-in paths join here with the avatar screen.
    (void)newAvatarID;
}

std::shared_ptr<engine::Texture> PlayerProfile::GetAvatarSpriteByIndex(int index) const {
    if (avatarSpriteList.empty()) return nullptr;
    if (index < 1 || index > static_cast<int>(avatarSpriteList.size())) return avatarSpriteList.front();
    return avatarSpriteList[static_cast<size_t>(index - 1)];
}
