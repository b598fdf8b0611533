#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/TeamType.h"
#include "game/ui/Screen.h"

// The end of a match: who won, the player's experience and coins, and the way home.
class GameOverScreen : public CustomScreenNavigation::Screen {
public:
    engine::GameObject* starsHeader = nullptr;
    engine::ui::Text* gameWinOrLoseHeaderText = nullptr;
    engine::ui::Text* scoreText = nullptr;
    engine::ui::Text* rewardedCoinsText = nullptr;
    engine::ui::Button* HomeButton = nullptr;

    GameOverScreen() { thisScreen = ScreensEnum::GameOver; }

    void ShowGameOverWithStats(TeamType winnerTeam, int score, int coins, bool isWinner);

protected:
    void Start() override;
};
