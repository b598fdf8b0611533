#pragma once
#include <cstdint>

#include "game/base/vocabulary/TeamType.h"

// Why a rally ended, as the ball or a player reported it.
enum class RallyEndReason : std::int32_t { Missed = 0, Out = 1, Kitchen = 2 };

// What the end of a rally does to the match: the serving team scores, its second server
// serves (doubles, first server), or the serve passes to the other team.
enum class RallyOutcome : std::int32_t { Point = 0, SecondServe = 1, SideOut = 2 };

// The referee's ruling on one rally: which rally, why it ended, who played the ball last
// (for a kitchen foul: who volleyed) and what follows.
struct RallyDecision {
    std::int32_t rally = 0;
    RallyEndReason reason = RallyEndReason::Missed;
    TeamType lastHitter = TeamType::Team_A;
    RallyOutcome outcome = RallyOutcome::Point;

    bool ServingTeamWon() const { return outcome == RallyOutcome::Point; }
    bool operator==(const RallyDecision&) const = default;
};

const char* ReasonName(RallyEndReason reason);
const char* OutcomeName(RallyOutcome outcome);
