/*
 * Gives the home scene a single object through which other code changes screens, shows popups and
 * fills the tournament bracket. Most screen operations are one-line calls to the private Next,
 * while login and going back do extra work in the source file. The scene parts are plain pointers
 * set from outside, and operations skip a part that is null.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/home/controller/ITournamentBrackets.h"
#include "game/screenkit/ScreenNavigationManager.h"

// Only pointers to these types are held, so declaring them is enough here; the navigation header
// is included because ScreensEnum and the nested Screen type are used below.
class MainMenuScreen;
class MainMenuHeaderUI;
class ConfirmationPopUp;
class AlertPopUp;
class LoadingPanelUI;
class TournamentSocketManager;

// Owns the home scene's navigation, header, popups and loading panel and offers one
// operation per screen.
class HomeSceneUIManager : public engine::Component {
public:
    // This class neither creates nor deletes the objects behind these pointers.
    MainMenuScreen* mainMenuScreen = nullptr;
    MainMenuHeaderUI* headerUI = nullptr;
    CustomScreenNavigation::Screen* tournamentScreen = nullptr;
    // The same screen's bracket.
    ITournamentBrackets* tournamentBrackets = nullptr;
    ::ConfirmationPopUp* ConfirmationPopup = nullptr;
    ::AlertPopUp* AlertPopUp = nullptr;
    ::ScreenNavigationManager* screenNavigationManager = nullptr;
    LoadingPanelUI* loadingPanelUI = nullptr;

    ::ScreenNavigationManager* ScreenNavigationManager() const { return screenNavigationManager; }
    // Has to be called before Start, or the header is not handed to the navigation: SetHeader
    // drops it when the manager is null.
    void SetScreenNavigationManager(::ScreenNavigationManager* manager) { screenNavigationManager = manager; }

    void ShowHomeScreen() { Next(ScreensEnum::HomeScreen); }
    void ShowWalletScreen() { Next(ScreensEnum::HomeScreen); }
    // Also called when the tournament connection is made, after the loading panel has been hidden.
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
    // True shows the panel with no message of its own, false hides it.
    void ShowhideLoadingPanel(bool show);
    // Pass a std::string, not a bare literal: a literal converts to bool ahead of std::string and
    // would pick the overload above.
    void ShowhideLoadingPanel(const std::string& message);
    void ShowhideLoadingPanel(const std::string& message, bool enableBackButton);
    void ResetLoadingPanel();
    void ShowDeleteAccountConfirmationPopup(std::function<void()> action);
    void ShowRewardedAdsPopup(std::function<void()> action);
    // What the player waited for failed: the waiting ends and the alert says why.
    void ShowFailureAlert(const std::string& title, const std::string& message);

    // The match-up screen's bracket filling, with the current tournament's stage lists.
    void AddPlayersInQuaterFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList);
    void AddPlayersInSemiFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList);
    void AddPlayersInFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList);
    void ShowTournamentWinner(const TournamentGame::TournamentPlayer& player);
    // Empties every quarter-final slot; the next bracket update fills them again.
    void HideLeavingPlayers();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void TellOfLostMatch();
    void Next(ScreensEnum screen);
    void SubscribeToTournament();
    void UnsubscribeFromTournament();
    void OnTournamentConnected();
    void OnTournamentDisconnected();
    // The socket manager whose events this object follows, null while not subscribed. It is kept
    // so that the handlers are removed from the same object they were added to.
    TournamentSocketManager* subscribedSocket_ = nullptr;
};
