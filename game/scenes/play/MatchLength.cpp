/*
 * Picks the match's winning score, letting a valid configuration value replace the scene's.
 */
#include "game/scenes/play/MatchLength.h"

#include <charconv>
#include <string>

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"

int32_t MatchLength::MaxScore(int32_t sceneValue) {
    const std::string text = engine::Configuration::Get("match.max_score", "");
    if (text.empty()) return sceneValue;
    int32_t value = 0;
    // Parsing must use up the whole text: "11" gives 11, while "11 pts", "+11" and a number too
    // large for int32_t are logged and fall back to the scene's value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxScoreLimit) {
        engine::Log::Error("match.max_score must be a whole number from 1 to " + std::to_string(MaxScoreLimit) + ", not '" +
                           text + "'; the match is played to " + std::to_string(sceneValue));
        return sceneValue;
    }
    return value;
}
