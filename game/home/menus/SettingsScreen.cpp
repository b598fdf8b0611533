/*
 * Connects the settings controls to sound, account linking, logout and account deletion. Start
 * adds the listeners; OnEnable reloads the sliders from the settings store and refreshes the
 * Facebook button, so they are current each time the screen opens. Slider changes are handed to
 * MenuSound, and nothing here writes the store directly.
 */
#include "game/home/menus/SettingsScreen.h"

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/screenkit/MenuSound.h"
#include "game/services/rest/APIManager.h"
#include "game/services/signin/FacebookManager.h"

namespace {
HomeSceneUIManager* Ui() { return HomeSceneManager::Instance ? HomeSceneManager::Instance->HomeSceneUIManager_Instance : nullptr; }

// A key that was never stored gives 0.5; HasKey is asked first so that this case can be logged.
float StoredVolume(const char* key) {
    auto& store = engine::SettingsStore::Default();
    if (store.HasKey(key)) return store.GetFloat(key, 0.5f);
    engine::Log::Info("Cant Fetch");
    return 0.5f;
}
}  // namespace

void SettingsScreen::Start() {
    if (musicSlider) musicSlider->onValueChanged.AddListener([this](float) { OnMusicValuechange(); });
    if (soundSlider) soundSlider->onValueChanged.AddListener([this](float) { OnSoundValuechange(); });
    if (connectFacebookButton) {
        connectFacebookButton->onClick.AddListener([] {
            if (HomeSceneManager::Instance && HomeSceneManager::Instance->FacebookManager_Instance)
                HomeSceneManager::Instance->FacebookManager_Instance->SocialLogin_LinkAccount();
        });
    }
    if (logoutButton) logoutButton->onClick.AddListener([this] { Logout(); });
    if (deleteProfileButton) {
        deleteProfileButton->onClick.AddListener([this] {
            // deleteAccount is read at press time, so it may be assigned after Start has run.
            if (auto* ui = Ui()) ui->ShowDeleteAccountConfirmationPopup(deleteAccount);
        });
    }
}

void SettingsScreen::OnEnable() {
    SlidingPanelScreen::OnEnable();
    // Set without notifying, otherwise loading the stored value would run OnMusicValuechange as if
    // the player had moved the slider.
    if (musicSlider) musicSlider->SetValueWithoutNotify(StoredVolume(ConstantKeys::MUSIC_VOLUME));
    if (soundSlider) soundSlider->SetValueWithoutNotify(StoredVolume(ConstantKeys::SOUND_VOLUME));
    // A profile already signed in socially has nothing left to link.
    if (connectFacebookButton) connectFacebookButton->interactable = PlayerProfile::Instance()->GetLoginType() != LoginType::SocialLogin;
}

void SettingsScreen::OnMusicValuechange() {
    if (musicSlider) MenuSound::OnMusicChange(musicSlider->value());
}

void SettingsScreen::OnSoundValuechange() {
    if (soundSlider) MenuSound::OnSoundChange(soundSlider->value());
}

void SettingsScreen::Logout() {
    PlayerProfile* profile = PlayerProfile::Instance();
    // A guest is logged out locally, with no REST call.
    if (profile->GetLoginType() == LoginType::GuestLogin) {
        profile->SetLoginType(LoginType::None);
        if (auto* ui = Ui()) ui->ShowLoginScreen();
        return;
    }
    if (!APIManager::Instance) {
        engine::Log::Error("cannot log out: the REST client is not in the scene");
        return;
    }
    APIManager::Instance->LogOut_Call(
        [] {
            // The login type is cleared only once the call succeeds, so a failed logout leaves the
            // profile as it was.
            PlayerProfile::Instance()->SetLoginType(LoginType::None);
            if (auto* ui = Ui()) ui->ShowLoginScreen();
        },
        RequestFailure::AlertTitled("Logout failed"));
}
