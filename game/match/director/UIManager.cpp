#include "game/match/director/UIManager.h"

#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/match/director/ControlsVisibility.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/GameOverScreen.h"
#include "game/match/director/GamePlayScreen.h"
#include "game/screenkit/ConfirmationPopUp.h"
#include "game/screenkit/ScreenNavigationManager.h"

void UIManager::Start() {
    if (screenNavigationManager && gamePlayHeaderUI) screenNavigationManager->SetCurrentScreenHeader(gamePlayHeaderUI);
}

void UIManager::Banner(const char* text) { onBanner.Raise(text); }

void UIManager::ShowSideOutMessage() {
    Banner("Side Out");
    if (gamePlayScreen) gamePlayScreen->ShowSideOutMessage();
}
void UIManager::ShowMatchPointText() {
    Banner("Match Point");
    if (gamePlayScreen) gamePlayScreen->ShowMatchPointMessage();
}
void UIManager::ShowKitchenAreaFoul() {
    Banner("Kitchen Area Foul");
    if (gamePlayScreen) gamePlayScreen->ShowKitchenAreaFoulMessage();
}
void UIManager::ShowBallMissed() {
    Banner("Ball Missed");
    if (gamePlayScreen) gamePlayScreen->BallMissedMessage();
}
void UIManager::ShowBallOutside() {
    Banner("Ball Outside");
    if (gamePlayScreen) gamePlayScreen->BallOutsideMessage();
}
void UIManager::PointScoreMessage() {
    Banner("Score Point");
    if (gamePlayScreen) gamePlayScreen->PointScoreMessage();
}

void UIManager::ShowServeMessage() {
    GameManager* director = GameManager::instance;
    GameEngine* rules = director ? director->engine : nullptr;
    bool ours = rules && PlayerProfile::Instance()->GetTeamType() == rules->ServingTeam_Ref();
    Banner(ours ? "Your Serve" : "Opponent Serve");
    if (gamePlayScreen) gamePlayScreen->ShowServeMessage(ours);
}

void UIManager::ShowFoulText(const std::string& foulMessage, bool showText) { FoulText.Set(foulMessage, showText); }

void UIManager::ShowGameOverScreen(TeamType winner, int score, int coins, bool isWinner) {
    shownScreen_ = ScreensEnum::GameOver;
    if (!screenNavigationManager) return;
    screenNavigationManager->NextScreen(ScreensEnum::GameOver);
    if (auto* screen = dynamic_cast<GameOverScreen*>(screenNavigationManager->CurrentScreen))
        screen->ShowGameOverWithStats(winner, score, coins, isWinner);
}

void UIManager::ShowGameLeaveConfirmationPopUp() {
    GameManager* director = GameManager::instance;
    IGameSettings* settings = director ? director->gameSettings : nullptr;
    PlayerDoubleJoystickInput* controls = settings ? settings->GetJoystickMovementController() : nullptr;
    ControlsVisibility::Set(controls, false);
    if (!gameLeaveConfirmationPopUp) return;
    ConfirmationPopUp* popup = gameLeaveConfirmationPopUp;
    popup->SetConfirmCallback([] {
        GameManager* d = GameManager::instance;
        if (d && d->gameSettings) d->gameSettings->LeaveGame();
    });
    popup->SetCancelCallback([controls, popup] {
        ControlsVisibility::Set(controls, true);
        popup->HidePopup();
    });
    popup->ShowPopup();
}

ScreensEnum UIManager::GetCurrentScreen() const {
    if (screenNavigationManager && screenNavigationManager->CurrentScreen)
        return screenNavigationManager->CurrentScreen->thisScreen;
    return shownScreen_;
}
