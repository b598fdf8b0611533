/*
 * Turns the match's news into what the player reads. Rally texts go through Banner, which hands
 * them to the gameplay screen's queue with a callback, so that onBanner is raised when a text
 * appears and not when it is asked for. The result goes to the navigation's current screen, so
 * ShowGameOverScreen has to come before ShowMatchSummary. The leave confirmation stops the match
 * through MatchPause where that is possible, and hides just the controls where it is not.
 */
#include "game/match/director/UIManager.h"

#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/ControlsVisibility.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/GameOverScreen.h"
#include "game/match/director/GamePlayScreen.h"
#include "game/match/director/MatchPause.h"
#include "game/match/director/MatchSideNames.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/ScreenNavigationManager.h"

void UIManager::Start() {
    if (screenNavigationManager && gamePlayHeaderUI) screenNavigationManager->SetCurrentScreenHeader(gamePlayHeaderUI);
}

void UIManager::Banner(const std::string& text, std::function<void()> onShown, bool first, bool yields) {
    // onBanner is raised before the caller's own callback, so the listeners know the text before
    // anything that follows from it, such as onPointShown. The callback holds a copy of the text,
    // since it may run long after this call.
    auto shown = [text, onShown = std::move(onShown)] {
        onBanner.Raise(text);
        if (onShown) onShown();
    };
    if (gamePlayScreen) gamePlayScreen->QueueBanner(text, std::move(shown), first, yields);
    else shown();
}

bool UIManager::BannersPending() const { return gamePlayScreen && gamePlayScreen->BannersPending(); }

void UIManager::ShowSideOutMessage() { Banner("Side Out"); }
void UIManager::ShowMatchPointText() { Banner("Match Point"); }
void UIManager::ShowKitchenAreaFoul() { Banner("Kitchen Area Foul"); }
void UIManager::ShowBallMissed() { Banner("Ball Missed"); }
void UIManager::ShowBallOutside() { Banner("Ball Outside"); }
void UIManager::PointScoreMessage() { Banner("Score Point"); }

void UIManager::ShowServeMessage() {
    GameManager* director = GameManager::instance;
    GameEngine* rules = director ? director->engine : nullptr;
    bool ours = rules && PlayerProfile::Instance()->GetTeamType() == rules->ServingTeam_Ref();
    // Stale once the serve is played: a rally's end need not wait for it.
    Banner(ours ? "Your Serve" : "Opponent Serve", {}, true, true);
}

void UIManager::ShowPointFor(TeamType winner) {
    // With "Ball Missed" queued ahead, onPointShown is raised only after that banner has had its
    // turn and this one has filled.
    Banner("Point: " + MatchSideNames::Of(winner), [winner] { onPointShown.Raise(winner); });
}

void UIManager::ShowSideOutFor(TeamType nextServingTeam) {
    Banner("Side out: " + MatchSideNames::Of(nextServingTeam) + " serves");
}

void UIManager::ShowSecondServeFor(TeamType servingTeam) { Banner("Second serve: " + MatchSideNames::Of(servingTeam)); }

void UIManager::ShowFoulText(const std::string& foulMessage, bool showText) { FoulText.Set(foulMessage, showText); }

void UIManager::ShowGameOverScreen(TeamType winner, int score, int coins, bool isWinner) {
    // Set even without a navigation, because GetCurrentScreen then answers from this field and
    // MatchPause relies on it to refuse a pause after the end.
    shownScreen_ = ScreensEnum::GameOver;
    if (!screenNavigationManager) return;
    screenNavigationManager->NextScreen(ScreensEnum::GameOver);
    if (auto* screen = dynamic_cast<GameOverScreen*>(screenNavigationManager->CurrentScreen))
        screen->ShowGameOverWithStats(winner, score, coins, isWinner);
}

void UIManager::ShowMatchSummary(const MatchSummary& summary) {
    if (!screenNavigationManager) return;
    // Any other current screen makes the cast null, and the summary is dropped.
    if (auto* screen = dynamic_cast<GameOverScreen*>(screenNavigationManager->CurrentScreen))
        screen->ShowMatchSummary(summary);
}

void UIManager::ShowGameLeaveConfirmationPopUp() {
    GameManager* director = GameManager::instance;
    IGameSettings* settings = director ? director->gameSettings : nullptr;
    PlayerDoubleJoystickInput* controls = settings ? settings->GetJoystickMovementController() : nullptr;
    // A training match waits while the player makes up their mind; the pause takes the
    // controls away and gives them back.
    MatchPause* pause = matchPause;
    // True only if this call stopped the match. It is false online, after game over and when the
    // match was already paused, and then a cancel must not resume it.
    const bool paused = pause && !pause->IsPaused() && pause->Pause(false);
    if (!paused) ControlsVisibility::Set(controls, false);
    if (!gameLeaveConfirmationPopUp) return;
    ConfirmationPopUp* popup = gameLeaveConfirmationPopUp;
    popup->SetConfirmCallback([] {
        GameManager* d = GameManager::instance;
        if (d && d->gameSettings) d->gameSettings->LeaveGame();
    });
    // The answer comes after this method has returned, so paused is captured by value to remember
    // which of the two ways was taken.
    popup->SetCancelCallback([controls, popup, pause, paused] {
        if (paused) pause->Resume();
        else ControlsVisibility::Set(controls, true);
        popup->HidePopup();
    });
    popup->ShowPopup();
}

bool UIManager::CancelGameLeaveConfirmation() {
    // The false result lets Escape go on to the pause panel when there is no confirmation to
    // answer.
    if (!gameLeaveConfirmationPopUp || !gameLeaveConfirmationPopUp->gameObject().activeSelf()) return false;
    gameLeaveConfirmationPopUp->InvokeCancel();
    return true;
}

ScreensEnum UIManager::GetCurrentScreen() const {
    // The navigation's screen wins over shownScreen_, which does not follow changes made
    // elsewhere.
    if (screenNavigationManager && screenNavigationManager->CurrentScreen)
        return screenNavigationManager->CurrentScreen->thisScreen;
    return shownScreen_;
}
