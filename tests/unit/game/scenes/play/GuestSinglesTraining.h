#pragma once
#include <memory>

#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"

// A fresh in-memory store and a guest profile set for an offline singles match, as the
// training card leaves them; the test then makes its own choices on the profile.
inline PlayerProfile* GuestSinglesTraining() {
    engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
    PlayerProfile* profile = PlayerProfile::Instance();
    profile->SetLoginType(LoginType::GuestLogin);
    profile->SetNetworkType(NetworkType::Offline);
    profile->SetGameType(GameType::Singles);
    return profile;
}
