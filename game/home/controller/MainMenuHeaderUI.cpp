/*
 * Routes taps on the header bar to the UI manager and lets the navigation show or hide the bar and
 * its buttons. Start attaches the click handlers, and buttons that are not set are skipped.
 */
#include "game/home/controller/MainMenuHeaderUI.h"

#include "engine/core/GameObject.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/HomeSceneUIManager.h"
#include "game/screenkit/MenuSound.h"

namespace {
// Looked up at each tap, not stored, so the handlers need no captured pointer and a missing
// manager merely makes the tap do nothing.
HomeSceneUIManager* Ui() { return HomeSceneManager::Instance ? HomeSceneManager::Instance->HomeSceneUIManager_Instance : nullptr; }
void SetShown(engine::Component* part, bool shown) {
    // Switches the button's whole game object, so everything on that object goes with it.
    if (part) part->gameObject().SetActive(shown);
}
}  // namespace

void MainMenuHeaderUI::Start() {
    if (backButton) {
        backButton->onClick.AddListener([] {
            if (auto* ui = Ui()) ui->Back();
            MenuSound::PlayButtonTap();
        });
    }
    if (settingsButton) {
        settingsButton->onClick.AddListener([] {
            if (auto* ui = Ui()) ui->ShowSettingsScreen();
            MenuSound::PlayButtonTap();
        });
    }
    if (avatarButton) {
        avatarButton->onClick.AddListener([] {
            if (auto* ui = Ui()) ui->ShowAvatarScreen();
        });
    }
}

void MainMenuHeaderUI::Show() { gameObject().SetActive(true); }
void MainMenuHeaderUI::Hide() { gameObject().SetActive(false); }
void MainMenuHeaderUI::HideBackButton() { SetShown(backButton, false); }
void MainMenuHeaderUI::ShowBackButton() { SetShown(backButton, true); }
void MainMenuHeaderUI::HideSettingsButton() { SetShown(settingsButton, false); }
void MainMenuHeaderUI::ShowSettingsButton() { SetShown(settingsButton, true); }
