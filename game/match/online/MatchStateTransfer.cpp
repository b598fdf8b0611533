/*
 * Copies a match's standing between the rules engine with its players and a plain MatchState
 * record. Capture turns the serving player's pointer into a server number and sorts the players,
 * so that two clients in the same standing produce equal records. Apply goes the other way and
 * finds each local player by side and server number, so those numbers must be assigned before it
 * runs.
 */
#include "game/match/online/MatchStateTransfer.h"

#include <algorithm>
#include <tuple>

#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/rules/GameEngine.h"

MatchState MatchStateTransfer::Capture(const GameEngine& rules, const std::vector<IPlayerController*>& players,
                                       bool matchOver) {
    MatchState state;
    state.Team_A_Score = rules.Team_A_Score;
    state.Team_B_Score = rules.Team_B_Score;
    state.servingTeam = rules.ServingTeam_Ref();
    state.CurrentServerNumber = rules.CurrentServerNumber;
    // A pointer means nothing on another client; this number and servingTeam together name the
    // player, and 0 stands for none.
    state.servingPlayerServerNo = rules.ServingPlayer_Ref() ? rules.ServingPlayer_Ref()->BallServerNo() : 0;
    state.isBallSwitched = rules.isBallSwitched;
    state.maxMatchScore = rules.MaxMatchScore();
    state.matchPointEnabled = rules.MatchPointEnabled();
    state.matchOver = matchOver;
    for (const IPlayerController* player : players) {
        if (!player) continue;
        state.players.push_back({player->MyTeamType(), player->BallServerNo(), player->IsServing(), player->IsRecieving()});
    }
    // Every client lists its players in the order their objects started.
    std::sort(state.players.begin(), state.players.end(), [](const MatchStatePlayer& a, const MatchStatePlayer& b) {
        return std::tie(a.teamType, a.ballServerNumber) < std::tie(b.teamType, b.ballServerNumber);
    });
    return state;
}

void MatchStateTransfer::Apply(GameEngine& rules, const std::vector<IPlayerController*>& players, const MatchState& state) {
    rules.Team_A_Score = state.Team_A_Score;
    rules.Team_B_Score = state.Team_B_Score;
    rules.SetServingTeam_Ref(state.servingTeam);
    rules.CurrentServerNumber = state.CurrentServerNumber;
    rules.isBallSwitched = state.isBallSwitched;
    rules.SetMaxMatchScore(state.maxMatchScore);
    rules.SetMatchPointEnabled(state.matchPointEnabled);
    // Cleared first, so that an earlier serving player does not stay on when nobody in the list
    // matches the received one.
    rules.SetServingPlayer_Ref(nullptr);
    for (IPlayerController* player : players) {
        if (!player) continue;
        const auto own = std::find_if(state.players.begin(), state.players.end(), [player](const MatchStatePlayer& p) {
            return p.teamType == player->MyTeamType() && p.ballServerNumber == player->BallServerNo();
        });
        // A player absent from the record keeps the flags it has.
        if (own == state.players.end()) continue;
        player->SetIsServing(own->isServing);
        player->SetIsRecieving(own->isRecieving);
        if (player->MyTeamType() == state.servingTeam && player->BallServerNo() == state.servingPlayerServerNo)
            rules.SetServingPlayer_Ref(player);
    }
}

// Differences in the players' flags, the match point or the end of the match do not count here.
bool MatchStateTransfer::ScoreboardDiffers(const MatchState& a, const MatchState& b) {
    return std::tie(a.Team_A_Score, a.Team_B_Score, a.servingTeam, a.CurrentServerNumber) !=
           std::tie(b.Team_A_Score, b.Team_B_Score, b.servingTeam, b.CurrentServerNumber);
}
