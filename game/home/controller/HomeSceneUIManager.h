#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/screenkit/ScreenNavigationManager.h"

class MainMenuScreen;
class MainMenuHeaderUI;
class ConfirmationPopUp;
class AlertPopUp;
class LoadingPanelUI;

// Owns the home scene's navigation, header, popups and loading panel and offers one
// operation per screen.
class HomeSceneUIManager : public engine::Component {
public:
    MainMenuScreen* mainMenuScreen = nullptr;
    MainMenuHeaderUI* headerUI = nullptr;
    CustomScreenNavigation::Screen* tournamentScreen = nullptr;
    ::ConfirmationPopUp* ConfirmationPopup = nullptr;
    ::AlertPopUp* AlertPopUp = nullptr;
    ::ScreenNavigationManager* screenNavigationManager = nullptr;
    LoadingPanelUI* loadingPanelUI = nullptr;

    ::ScreenNavigationManager* ScreenNavigationManager() const { return screenNavigationManager; }
    void SetScreenNavigationManager(::ScreenNavigationManager* manager) { screenNavigationManager = manager; }

    void ShowHomeScreen() { Next(ScreensEnum::HomeScreen); }
    void ShowWalletScreen() { Next(ScreensEnum::HomeScreen); }
    void ShowTournamentScreen() { Next(ScreensEnum::TournamentMatchUpScreen); }
    void ShowMatchFoundScreen() { Next(ScreensEnum::MatchFoundScreen); }
    void ShowGameSelectLevelScreen() { Next(ScreensEnum::GameModeScreen); }
    void ShowShopScreen() { Next(ScreensEnum::ShopScreen); }
    void ShowLeaderboardScreen() { Next(ScreensEnum::LeaderboardScreen); }
    void ShowCreditScreen() { Next(ScreensEnum::CreditScreen); }
    void ShowCharacterSelectonScreen() { Next(ScreensEnum::CharacterSelection); }
    void ShowSettingsScreen() { Next(ScreensEnum::SettingsScreen); }
    void ShowAvatarScreen() { Next(ScreensEnum::AvatarScreen); }
    void ShowOutfitSelectionScreen() { Next(ScreensEnum::OutfitSelection); }
    void ShowLoginScreen();

    void Back();
    void SetHeader(MainMenuHeaderUI* header);
    void ShowhideLoadingPanel(bool show);
    void ShowhideLoadingPanel(const std::string& message);
    void ShowhideLoadingPanel(const std::string& message, bool enableBackButton);
    void ResetLoadingPanel();
    void ShowDeleteAccountConfirmationPopup(std::function<void()> action);
    void ShowRewardedAdsPopup(std::function<void()> action);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Next(ScreensEnum screen);
};
