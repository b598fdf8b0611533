/*
 * Wires the home scene's screens to the services that outlive it and turns their events into
 * navigation, popups and the loading panel. Start registers callbacks that capture this object,
 * and OnDestroy takes them back, so the two must stay in step. Screen changes pass through Next or
 * Back, which do nothing without a navigation manager. The alert popup is shared by rewards and
 * failures, so each use sets its confirm action anew.
 */
#include "game/home/controller/HomeSceneUIManager.h"

#include "game/base/profile/PlayerProfile.h"
#include "game/home/controller/HomeSceneManager.h"
#include "game/home/controller/MainMenuHeaderUI.h"
#include "game/screenkit/AlertPopUp.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/LoadingPanelUI.h"
#include "game/screenkit/PlayerAlerts.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/online/OnlineNotices.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/tournament/TournamentManager.h"
#include "game/services/tournament/TournamentSocketManager.h"

void HomeSceneUIManager::Start() {
    SetHeader(headerUI);
    SubscribeToTournament();
    // The popup only announces the reward; no coins are credited here, and the null action leaves
    // nothing to run on confirm.
    AdsManager::onRewardGranted = [this] { ShowRewardedAdsPopup(nullptr); };
    PlayerProfile::Instance()->onAvatarChangeConfirmed = [this] { Back(); };
    PlayerAlerts::SetPresenter(this, [this](const std::string& title, const std::string& message) { ShowFailureAlert(title, message); });
    // Comes after SetPresenter, because the message goes out through PlayerAlerts and needs this
    // scene's presenter in place.
    TellOfLostMatch();
}

// Back from an online match that the lost connection ended: where the match went.
void HomeSceneUIManager::TellOfLostMatch() {
    OnlineSession& session = OnlineSession::Instance();
    if (!session.LostMatchReason()) return;
    // Copied out before the session is told to forget it, so the message does not depend on what
    // the session still holds.
    const std::string why = *session.LostMatchReason();
    session.ForgetLostMatch();
    PlayerAlerts::Show(OnlineNotices::MatchLostTitle, OnlineNotices::MatchLostMessage(why));
}

// The tournament connection outlives the scene; this scene's screens follow it while they exist.
// Subscribed once every object of the scene has been created, the tournament manager included.
void HomeSceneUIManager::SubscribeToTournament() {
    // A second call changes nothing. Without a tournament manager or its socket manager the
    // pointer stays null, and unsubscribing later is then a no-op too.
    if (subscribedSocket_ || !TournamentManager::Instance || !TournamentManager::Instance->TournamentSocketManager_Instance) return;
    subscribedSocket_ = TournamentManager::Instance->TournamentSocketManager_Instance;
    subscribedSocket_->onConnected.Add(this, &HomeSceneUIManager::OnTournamentConnected);
    subscribedSocket_->onDisconnected.Add(this, &HomeSceneUIManager::OnTournamentDisconnected);
    subscribedSocket_->onPlayerLeft.Add(this, &HomeSceneUIManager::HideLeavingPlayers);
}

void HomeSceneUIManager::UnsubscribeFromTournament() {
    if (!subscribedSocket_) return;
    // The socket manager may have been destroyed before this object, so the stored pointer is used
    // only while the engine still counts it as alive.
    if (engine::Engine::Exists() && engine::Engine::Current().IsAlive(static_cast<const engine::Component*>(subscribedSocket_))) {
        subscribedSocket_->onConnected.Remove(this, &HomeSceneUIManager::OnTournamentConnected);
        subscribedSocket_->onDisconnected.Remove(this, &HomeSceneUIManager::OnTournamentDisconnected);
        subscribedSocket_->onPlayerLeft.Remove(this, &HomeSceneUIManager::HideLeavingPlayers);
    }
    // Cleared even when the socket manager is gone, so the old pointer is not used again.
    subscribedSocket_ = nullptr;
}

// The waiting panel goes first: the match-up screen shows its own while it checks the stage.
void HomeSceneUIManager::OnTournamentConnected() {
    ShowhideLoadingPanel(false);
    ShowTournamentScreen();
}

void HomeSceneUIManager::OnTournamentDisconnected() { ShowhideLoadingPanel(false); }

// The bracket calls are passed straight on and are dropped when no bracket is set.
void HomeSceneUIManager::AddPlayersInQuaterFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) {
    if (tournamentBrackets) tournamentBrackets->AddPlayersInQuaterFinals(playersList);
}

void HomeSceneUIManager::AddPlayersInSemiFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) {
    if (tournamentBrackets) tournamentBrackets->AddPlayersInSemiFinals(playersList);
}

void HomeSceneUIManager::AddPlayersInFinals(const std::vector<TournamentGame::TournamentPlayer>& playersList) {
    if (tournamentBrackets) tournamentBrackets->AddPlayersInFinals(playersList);
}

void HomeSceneUIManager::ShowTournamentWinner(const TournamentGame::TournamentPlayer& player) {
    if (tournamentBrackets) tournamentBrackets->ShowTournamentWinner(player);
}

void HomeSceneUIManager::HideLeavingPlayers() {
    if (tournamentBrackets) tournamentBrackets->HideLeavingPlayers();
}

void HomeSceneUIManager::OnDestroy() {
    PlayerAlerts::ClearPresenter(this);
    UnsubscribeFromTournament();
    AdsManager::onRewardGranted = nullptr;
    if (engine::Engine::Exists()) {
        // Searches the engine's objects for the profile rather than asking
        // PlayerProfile::Instance(), so nothing is touched when no profile is left. Each one found
        // drops the callback that captured this object.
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
    // Hidden after the navigation, so that this call has the last word on the header.
    if (headerUI) headerUI->Hide();
}

void HomeSceneUIManager::Back() {
    if (!screenNavigationManager) return;
    // Tested before going back, while CurrentScreen is still the screen being left. Leaving the
    // match-up screen also leaves the tournament; the panel shown here is hidden by
    // OnTournamentDisconnected.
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
    // Replaces the action of any earlier request, so only the latest one can run on confirm.
    ConfirmationPopup->OnConfirm = std::move(action);
    ConfirmationPopup->SetMessage("Are you sure you want to delete account").SetTitle("Alert").ShowPopup();
}

void HomeSceneUIManager::ShowRewardedAdsPopup(std::function<void()> action) {
    if (!AlertPopUp) return;
    AlertPopUp->OnConfirm = std::move(action);
    AlertPopUp->SetMessage("You have received 100 free coins").SetTitle("Congratulations").ShowPopup();
}

void HomeSceneUIManager::ShowFailureAlert(const std::string& title, const std::string& message) {
    // Done before the popup check, so the waiting ends even when there is no popup to show the
    // reason.
    ShowhideLoadingPanel(false);
    if (!AlertPopUp) return;
    // Removes an action left by ShowRewardedAdsPopup, which would otherwise run when the player
    // confirms a failure message.
    AlertPopUp->OnConfirm = nullptr;
    AlertPopUp->SetTitle(title).SetMessage(message).SetCloseButtonText("OK").ShowPopup();
}
