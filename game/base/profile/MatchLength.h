#pragma once
#include <cstdint>
#include <optional>

// The match-point score a match is played to: the configuration key "match.max_score"
// (--max-score) when it holds a whole number from 1 to MaxScoreLimit, else the scene's value.
class MatchLength {
public:
    static constexpr int32_t MaxScoreLimit = 99;

    static int32_t MaxScore(int32_t sceneValue);
    // The configured score, or nothing when none (or none valid) is configured.
    static std::optional<int32_t> Configured();
};
