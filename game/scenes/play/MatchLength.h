#pragma once
#include <cstdint>

// The match-point score a match is played to: the configuration key "match.max_score"
// (--max-score) when it holds a whole number from 1 to MaxScoreLimit, else the scene's value.
class MatchLength {
public:
    static constexpr int32_t MaxScoreLimit = 99;

    static int32_t MaxScore(int32_t sceneValue);
};
