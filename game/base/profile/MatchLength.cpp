/*
 * Chooses the score that ends a match, from a checked configuration value or else from the scene.
 */
#include "game/base/profile/MatchLength.h"

#include <charconv>
#include <string>

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"

int32_t MatchLength::MaxScore(int32_t sceneValue) {
    const std::optional<int32_t> configured = Configured();
    if (configured) return *configured;
    // Configured returns nothing for both a missing and an invalid value; reading the text again
    // limits this message to the invalid one.
    if (!engine::Configuration::Get("match.max_score", "").empty())
        engine::Log::Error("the match is played to " + std::to_string(sceneValue));
    return sceneValue;
}

std::optional<int32_t> MatchLength::Configured() {
    const std::string text = engine::Configuration::Get("match.max_score", "");
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so "21x" yields 21 but fails the end check; "0" and
    // "100" fail the range.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxScoreLimit) {
        engine::Log::Error("match.max_score must be a whole number from 1 to " + std::to_string(MaxScoreLimit) +
                           ", not '" + text + "'");
        return std::nullopt;
    }
    return value;
}
