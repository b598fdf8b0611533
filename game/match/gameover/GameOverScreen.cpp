/*
 * Fills the result screen with the values it is given before showing it, and wires the home button
 * to leave the match through the director's game settings.
 */
#include "game/match/gameover/GameOverScreen.h"

#include <string>

#include "game/backend/api/APIManager.h"
#include "game/match/GameManager.h"
#include "game/match/IGameSettings.h"

// The winning team is not used: isWinner alone picks the header and the stars.
void GameOverScreen::ShowGameOverWithStats(TeamType, int score, int coins, bool isWinner) {
    if (rewardedCoinsText) rewardedCoinsText->text = std::to_string(coins);
    if (scoreText) scoreText->text = std::to_string(score);
    if (starsHeader) starsHeader->SetActive(isWinner);
    if (gameWinOrLoseHeaderText) gameWinOrLoseHeaderText->text = isWinner ? "You Win" : "You Loose";
    Show();
}

void GameOverScreen::Start() {
    if (!HomeButton) return;
    HomeButton->onClick.AddListener([] {
        if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(true);
        // Looked up at the click rather than in Start, so the director of that moment is asked to
        // leave.
        GameManager* director = GameManager::instance;
        if (director && director->gameSettings) director->gameSettings->LeaveGame();
    });
}
