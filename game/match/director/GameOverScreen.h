#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/vocabulary/TeamType.h"
#include "game/screenkit/Screen.h"

struct MatchSummary;

// The end of a match: who won, the final score, the player's experience and coins with what
// this match added, the way home and, after training, a rematch. Enter, Space or the
// gamepad's A press the home button too, so that a match played on keys or a gamepad can
// be left the same way.
class GameOverScreen : public CustomScreenNavigation::Screen {
public:
    engine::GameObject* starsHeader = nullptr;
    engine::ui::Text* gameWinOrLoseHeaderText = nullptr;
    engine::ui::Text* scoreText = nullptr;
    engine::ui::Text* rewardedCoinsText = nullptr;
    engine::ui::Button* HomeButton = nullptr;
    engine::ui::Text* finalScoreText = nullptr;
    engine::ui::Text* earnedScoreText = nullptr;
    engine::ui::Text* earnedCoinsText = nullptr;
    engine::ui::Button* RematchButton = nullptr;

    GameOverScreen() { thisScreen = ScreensEnum::GameOver; }

    void ShowGameOverWithStats(TeamType winnerTeam, int score, int coins, bool isWinner);
    void ShowMatchSummary(const MatchSummary& summary);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    static bool ConfirmDown();
    // The key that ended the match may still be held when the screen comes up: only a new
    // press counts.
    bool confirmHeld_ = true;
};
