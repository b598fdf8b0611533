/*
 * Forwards the menus' sound requests to the callbacks of one shared Player; a volume change with
 * no callback goes to the settings store instead.
 */
#include "game/screenkit/MenuSound.h"

#include "engine/storage/SettingsStore.h"
#include "game/base/vocabulary/ConstantKeys.h"

namespace {
MenuSound::Player& Current() {
    static MenuSound::Player player;
    return player;
}

// With no default store the value is dropped.
void Remember(const char* key, float value) {
    if (engine::SettingsStore::HasDefault()) engine::SettingsStore::Default().SetFloat(key, value);
}
}  // namespace

void MenuSound::Install(Player player) { Current() = std::move(player); }
void MenuSound::Uninstall() { Current() = Player{}; }
// Only the tap callback is tested, so a player with just volume callbacks counts as not installed.
bool MenuSound::installed() { return static_cast<bool>(Current().playButtonTap); }

void MenuSound::PlayButtonTap() {
    if (Current().playButtonTap) Current().playButtonTap();
}

void MenuSound::OnMusicChange(float value) {
    if (Current().onMusicChange) Current().onMusicChange(value);
    else Remember(ConstantKeys::MUSIC_VOLUME, value);
}

void MenuSound::OnSoundChange(float value) {
    if (Current().onSoundChange) Current().onSoundChange(value);
    else Remember(ConstantKeys::SOUND_VOLUME, value);
}
