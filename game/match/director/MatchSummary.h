#pragma once
#include <string>

// What the game-over screen tells beside the totals: the final score, what this match
// earned, and whether the same match can be played again at once (training).
struct MatchSummary {
    std::string finalScore;
    int experienceEarned = 0;
    int coinsEarned = 0;
    bool canRematch = false;
};
