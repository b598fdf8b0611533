#include "game/home/controller/HomeSceneUIManager.h"

#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/MainMenuHeaderUI.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/services/ads/AdsManager.h"

void HomeSceneUIManager::Start() {
    SetHeader(headerUI);
    AdsManager::onRewardGranted = [this] { ShowRewardedAdsPopup(nullptr); };
    PlayerProfile::Instance()->onAvatarChangeConfirmed = [this] { Back(); };
}

void HomeSceneUIManager::OnDestroy() {
    AdsManager::onRewardGranted = nullptr;
    if (engine::Engine::Exists()) {
        for (engine::GameObject* object : engine::Engine::Current().Objects()) {
            if (auto* profile = object->GetComponent<PlayerProfile>()) profile->onAvatarChangeConfirmed = nullptr;
        }
    }
}

void HomeSceneUIManager::Next(ScreensEnum screen) {
    if (screenNavigationManager) screenNavigationManager->NextScreen(screen);
}

void HomeSceneUIManager::ShowLoginScreen() {
    Next(ScreensEnum::LoginScreen);
    if (headerUI) headerUI->Hide();
}

void HomeSceneUIManager::Back() {
    if (!screenNavigationManager) return;
    if (screenNavigationManager->CurrentScreen &&
        screenNavigationManager->CurrentScreen->thisScreen == ScreensEnum::TournamentMatchUpScreen) {
        if (loadingPanelUI) loadingPanelUI->Show();
        if (HomeSceneManager::Instance) HomeSceneManager::Instance->LeaveTournament();
    }
    screenNavigationManager->GoBackToPreviousScreen();
}

void HomeSceneUIManager::SetHeader(MainMenuHeaderUI* header) {
    if (screenNavigationManager) screenNavigationManager->SetCurrentScreenHeader(header);
}

void HomeSceneUIManager::ShowhideLoadingPanel(bool show) {
    if (!loadingPanelUI) return;
    if (show) loadingPanelUI->Show();
    else loadingPanelUI->Hide();
}

void HomeSceneUIManager::ShowhideLoadingPanel(const std::string& message) {
    if (loadingPanelUI) loadingPanelUI->Show(message);
}

void HomeSceneUIManager::ShowhideLoadingPanel(const std::string& message, bool enableBackButton) {
    if (loadingPanelUI) loadingPanelUI->Show(message, enableBackButton);
}

void HomeSceneUIManager::ResetLoadingPanel() {
    if (loadingPanelUI) loadingPanelUI->ResetLoadingPanel();
}

void HomeSceneUIManager::ShowDeleteAccountConfirmationPopup(std::function<void()> action) {
    if (!ConfirmationPopup) return;
    ConfirmationPopup->OnConfirm = std::move(action);
    ConfirmationPopup->SetMessage("Are you sure you want to delete account").SetTitle("Alert").ShowPopup();
}

void HomeSceneUIManager::ShowRewardedAdsPopup(std::function<void()> action) {
    if (!AlertPopUp) return;
    AlertPopUp->OnConfirm = std::move(action);
    AlertPopUp->SetMessage("You have received 100 free cash").SetTitle("Congratulations").ShowPopup();
}
