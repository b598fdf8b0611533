#pragma once
#include "engine/core/Component.h"
#include "game/base/vocabulary/GameType.h"
#include "game/base/vocabulary/TeamType.h"

namespace engine::ui {
class Text;
}

// The in-match score: team names, scores and the serving team's server number. A point
// counts on the board when the banner announcing it appears.
class ScoreBoard : public engine::Component {
public:
    engine::ui::Text* team_A_Name = nullptr;
    engine::ui::Text* team_B_Name = nullptr;
    engine::ui::Text* team_A_Score = nullptr;
    engine::ui::Text* team_B_Score = nullptr;
    engine::ui::Text* team_A_ServerNumber = nullptr;
    engine::ui::Text* team_B_ServerNumber = nullptr;

    void UpdateScore(TeamType ServingTeam, int serverNo, int teamAScore, int teamBScore, GameType gameType);
    void ShowPointFor(TeamType team);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowScores();
    int shownA_ = 0;
    int shownB_ = 0;
};
