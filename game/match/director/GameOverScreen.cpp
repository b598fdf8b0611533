/*
 * Fills the game-over screen from two calls, one with the profile's totals and one with this
 * match's gains, and wires its buttons. Home leaves through the director's match set-up, and
 * rematch reloads the active scene. Update lets the confirm input stand in for a press on Home.
 */
#include "game/match/director/GameOverScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/match/director/GameManager.h"
#include "game/match/director/MatchSummary.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/rest/APIManager.h"

// Takes the new totals; the winning team is ignored because isWinner already decides the header.
void GameOverScreen::ShowGameOverWithStats(TeamType, int score, int coins, bool isWinner) {
    if (rewardedCoinsText) rewardedCoinsText->text = std::to_string(coins);
    if (scoreText) scoreText->text = std::to_string(score);
    if (starsHeader) starsHeader->SetActive(isWinner);
    if (gameWinOrLoseHeaderText) gameWinOrLoseHeaderText->text = isWinner ? "You Win" : "You Lose";
    Show();
}

void GameOverScreen::ShowMatchSummary(const MatchSummary& summary) {
    if (finalScoreText) finalScoreText->text = summary.finalScore;
    if (earnedScoreText) earnedScoreText->text = "+" + std::to_string(summary.experienceEarned);
    if (earnedCoinsText) earnedCoinsText->text = "+" + std::to_string(summary.coinsEarned);
    if (RematchButton) RematchButton->gameObject().SetActive(summary.canRematch);
}

void GameOverScreen::Start() {
    if (HomeButton) {
        HomeButton->onClick.AddListener([] {
            if (APIManager::Instance) APIManager::Instance->ToggleLoadingPanel(true);
            // Looked up at the click, not when wired, so a director that has gone is simply
            // skipped.
            GameManager* director = GameManager::instance;
            if (director && director->gameSettings) director->gameSettings->LeaveGame();
        });
    }
    if (RematchButton) {
        // The play scene again: the profile still holds this match's choices.
        RematchButton->onClick.AddListener([] {
            engine::SceneManager& scenes = engine::Engine::Current().scenes();
            scenes.LoadScene(scenes.activeScene().buildIndex);
        });
    }
}

// A key already held when the screen opens counts as old, so it must be released before it can
// leave the match.
void GameOverScreen::OnEnable() { confirmHeld_ = ConfirmDown(); }

void GameOverScreen::Update() {
    bool down = ConfirmDown();
    // True only on the frame the input goes down; holding it for ten frames gives one press.
    bool pressed = down && !confirmHeld_;
    confirmHeld_ = down;
    // Only when a finger could press it too: nothing (an advert, say) covers it.
    if (pressed && HomeButton && UiProbe::PressPoint(HomeButton->gameObject())) HomeButton->onClick.Invoke();
}

bool GameOverScreen::ConfirmDown() {
    return engine::Input::GetAxisRaw("Submit") != 0.0f || engine::Input::GetKey(engine::KeyCode::Space);
}
