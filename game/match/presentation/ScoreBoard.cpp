/*
 * Keeps the two scores on the board in step with the match from two events: the point banner adds
 * one at once, and the later score update overwrites both counts. It listens only while enabled.
 */
#include "game/match/presentation/ScoreBoard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/match/director/UIManager.h"

void ScoreBoard::OnEnable() {
    EventManager::onScoreUpdated.Add(this, &ScoreBoard::UpdateScore);
    UIManager::onPointShown.Add(this, &ScoreBoard::ShowPointFor);
}
void ScoreBoard::OnDisable() {
    EventManager::onScoreUpdated.Remove(this, &ScoreBoard::UpdateScore);
    UIManager::onPointShown.Remove(this, &ScoreBoard::ShowPointFor);
}

void ScoreBoard::ShowScores() {
    if (team_A_Score) team_A_Score->text = std::to_string(shownA_);
    if (team_B_Score) team_B_Score->text = std::to_string(shownB_);
}

// The rules engine reports the point once the rally pause is over, with the same score.
void ScoreBoard::ShowPointFor(TeamType team) {
    // From 3-2, a point for Team_A shows 4-2 here. The later update assigns 4-2 instead of adding,
    // so the point is not counted twice.
    if (team == TeamType::Team_A) ++shownA_;
    else ++shownB_;
    ShowScores();
}

void ScoreBoard::UpdateScore(TeamType ServingTeam, int serverNo, int teamAScore, int teamBScore, GameType) {
    auto set = [](engine::ui::Text* label, const std::string& text) {
        if (label) label->text = text;
    };
    shownA_ = teamAScore;
    shownB_ = teamBScore;
    ShowScores();
    set(team_A_ServerNumber, std::to_string(serverNo));
    set(team_B_ServerNumber, std::to_string(serverNo));
    set(team_A_Name, "Home");
    set(team_B_Name, "Guest");
    // Both labels were given the same number; visibility alone tells which team serves.
    if (team_A_ServerNumber) team_A_ServerNumber->gameObject().SetActive(ServingTeam == TeamType::Team_A);
    if (team_B_ServerNumber) team_B_ServerNumber->gameObject().SetActive(ServingTeam == TeamType::Team_B);
}
