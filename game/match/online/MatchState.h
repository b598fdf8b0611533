#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/JsonRecord.h"
#include "game/base/vocabulary/TeamType.h"

// One player's part in the next serve.
struct MatchStatePlayer {
    TeamType teamType = TeamType::Team_A;
    int32_t ballServerNumber = 0;
    bool isServing = false;
    bool isRecieving = false;

    bool operator==(const MatchStatePlayer&) const = default;
};
JSON_RECORD(MatchStatePlayer, teamType, ballServerNumber, isServing, isRecieving)

// Where an online match stands between rallies: what the master sends a member who comes
// back after a lost connection, so that it plays the next rally from the same score and serve.
struct MatchState {
    int32_t Team_A_Score = 0;
    int32_t Team_B_Score = 0;
    TeamType servingTeam = TeamType::Team_A;
    int32_t CurrentServerNumber = 0;
    // The server number of the serving team's player who serves (or last served); 0: none.
    int32_t servingPlayerServerNo = 0;
    bool isBallSwitched = false;
    int32_t maxMatchScore = 0;
    bool matchPointEnabled = false;
    // The match is over; the serving team is the winner.
    bool matchOver = false;
    // By side, then server number.
    std::vector<MatchStatePlayer> players;

    bool operator==(const MatchState&) const = default;
};
JSON_RECORD(MatchState, Team_A_Score, Team_B_Score, servingTeam, CurrentServerNumber, servingPlayerServerNo,
            isBallSwitched, maxMatchScore, matchPointEnabled, matchOver, players)
