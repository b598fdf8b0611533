#pragma once
#include <cstdint>

#include "game/base/vocabulary/TeamType.h"

// Where a match stands when a rally starts: the rally's number, the score, who serves and
// who receives, and the match-point state. The referee hands it to every client with the
// rally's start, so that a client that went out of step is put back.
struct MatchStanding {
    std::int32_t rally = 0;
    TeamType servingTeam = TeamType::Team_A;
    std::int32_t serverNo = 1;
    std::int32_t receiverNo = 1;
    std::int32_t teamAScore = 0;
    std::int32_t teamBScore = 0;
    bool matchPoint = false;
    std::int32_t maxMatchScore = 0;

    // The same score, serve and match-point state, whatever the rally number.
    bool SameStateAs(const MatchStanding& other) const {
        return servingTeam == other.servingTeam && serverNo == other.serverNo && receiverNo == other.receiverNo &&
               teamAScore == other.teamAScore && teamBScore == other.teamBScore && matchPoint == other.matchPoint &&
               maxMatchScore == other.maxMatchScore;
    }
};
