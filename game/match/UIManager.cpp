/*
 * Passes the match's messages on to the gameplay screen, which words and shows them; without that
 * screen these calls do nothing. The serve message also needs the rules engine, reached through
 * the match director, to tell whose serve it is. The foul text bypasses the screen and goes to
 * this object's own label.
 */
#include "game/match/UIManager.h"

#include "game/backend/profile/PlayerProfile.h"
#include "game/match/GameEngine.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayScreen.h"

void UIManager::ShowSideOutMessage() {
    if (gamePlayScreen) gamePlayScreen->ShowSideOutMessage();
}
void UIManager::ShowMatchPointText() {
    if (gamePlayScreen) gamePlayScreen->ShowMatchPointMessage();
}
void UIManager::ShowKitchenAreaFoul() {
    if (gamePlayScreen) gamePlayScreen->ShowKitchenAreaFoulMessage();
}
void UIManager::ShowBallMissed() {
    if (gamePlayScreen) gamePlayScreen->BallMissedMessage();
}
void UIManager::ShowBallOutside() {
    if (gamePlayScreen) gamePlayScreen->BallOutsideMessage();
}
void UIManager::PointScoreMessage() {
    if (gamePlayScreen) gamePlayScreen->PointScoreMessage();
}

void UIManager::ShowServeMessage() {
    if (!gamePlayScreen) return;
    GameManager* director = GameManager::instance;
    GameEngine* rules = director ? director->engine : nullptr;
    // With no director or no rules engine, the test ends before the team is read and the serve is
    // announced as the opponent's.
    bool ours = rules && PlayerProfile::Instance()->GetTeamType() == rules->ServingTeam_Ref();
    gamePlayScreen->ShowServeMessage(ours);
}

void UIManager::ShowFoulText(const std::string& foulMessage, bool showText) {
    FoulText.Set(foulMessage, showText);
}
