#include "game/match/presentation/ScoreBoard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/base/vocabulary/EventManager.h"

void ScoreBoard::OnEnable() { EventManager::onScoreUpdated.Add(this, &ScoreBoard::UpdateScore); }
void ScoreBoard::OnDisable() { EventManager::onScoreUpdated.Remove(this, &ScoreBoard::UpdateScore); }

void ScoreBoard::UpdateScore(TeamType ServingTeam, int serverNo, int teamAScore, int teamBScore, GameType) {
    auto set = [](engine::ui::Text* label, const std::string& text) {
        if (label) label->text = text;
    };
    set(team_A_Score, std::to_string(teamAScore));
    set(team_B_Score, std::to_string(teamBScore));
    set(team_A_ServerNumber, std::to_string(serverNo));
    set(team_B_ServerNumber, std::to_string(serverNo));
    set(team_A_Name, "Home");
    set(team_B_Name, "Guest");
    if (team_A_ServerNumber) team_A_ServerNumber->gameObject().SetActive(ServingTeam == TeamType::Team_A);
    if (team_B_ServerNumber) team_B_ServerNumber->gameObject().SetActive(ServingTeam == TeamType::Team_B);
}
