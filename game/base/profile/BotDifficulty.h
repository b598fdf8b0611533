#pragma once
#include <optional>
#include <string>

// How hard the training bot plays. The choice made on the mode screen is kept in the
// settings store; the configuration key "bot.difficulty" (--bot) overrides it for a run.
enum class BotDifficulty { Easy = 0, Normal = 1, Hard = 2 };

class BotDifficultyChoice {
public:
    static constexpr const char* StoreKey = "BotDifficulty";
    static constexpr const char* ConfigurationKey = "bot.difficulty";

    // The configured one, else the stored one, else Normal.
    static BotDifficulty Current();
    // The stored one (Normal when none), whatever the configuration says.
    static BotDifficulty Stored();
    static void Store(BotDifficulty difficulty);

    static const char* Name(BotDifficulty difficulty);
    static std::optional<BotDifficulty> Parse(const std::string& name);
};
