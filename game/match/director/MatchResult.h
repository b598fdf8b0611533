#pragma once
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/vocabulary/TeamType.h"

// What game over booked for the local player, announced once per finished match.
struct MatchResult {
    TeamType winner = TeamType::Team_A;
    int teamAScore = 0;
    int teamBScore = 0;
    bool localWon = false;
    int experience = 0;
    int coins = 0;
    int gamesWon = 0;
    int gamesLost = 0;
};

class MatchResults {
public:
    MatchResults() = delete;
    static inline HubEvent<const MatchResult&> onResultBooked{"onResultBooked"};
};
