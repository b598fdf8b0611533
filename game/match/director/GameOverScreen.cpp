#include "game/match/director/GameOverScreen.h"

#include <string>

#include "engine/input/Input.h"
#include "game/base/vocabulary/IGameSettings.h"
#include "game/match/director/GameManager.h"
#include "game/screenkit/UiProbe.h"
#include "game/services/rest/APIManager.h"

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
        GameManager* director = GameManager::instance;
        if (director && director->gameSettings) director->gameSettings->LeaveGame();
    });
}

void GameOverScreen::OnEnable() { confirmHeld_ = ConfirmDown(); }

void GameOverScreen::Update() {
    bool down = ConfirmDown();
    bool pressed = down && !confirmHeld_;
    confirmHeld_ = down;
    // Only when a finger could press it too: nothing (an advert, say) covers it.
    if (pressed && HomeButton && UiProbe::PressPoint(HomeButton->gameObject())) HomeButton->onClick.Invoke();
}

bool GameOverScreen::ConfirmDown() {
    return engine::Input::GetAxisRaw("Submit") != 0.0f || engine::Input::GetKey(engine::KeyCode::Space);
}
