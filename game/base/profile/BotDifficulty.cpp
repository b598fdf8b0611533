/*
 * Decides which bot difficulty applies and converts it to and from text. Current prefers a valid
 * configured name and otherwise asks Stored, which falls back to Normal.
 */
#include "game/base/profile/BotDifficulty.h"

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

BotDifficulty BotDifficultyChoice::Current() {
    const std::string configured = engine::Configuration::Get(ConfigurationKey, "");
    if (!configured.empty()) {
        // Parse matches exactly, so "Hard" with a capital is logged as an error and the stored
        // choice is used.
        if (auto difficulty = Parse(configured)) return *difficulty;
        engine::Log::Error(std::string(ConfigurationKey) + " must be easy, normal or hard, not '" + configured + "'");
    }
    return Stored();
}

BotDifficulty BotDifficultyChoice::Stored() {
    if (!engine::SettingsStore::HasDefault()) return BotDifficulty::Normal;
    return Parse(engine::SettingsStore::Default().GetString(StoreKey, "normal")).value_or(BotDifficulty::Normal);
}

void BotDifficultyChoice::Store(BotDifficulty difficulty) {
    if (engine::SettingsStore::HasDefault()) engine::SettingsStore::Default().SetString(StoreKey, Name(difficulty));
}

const char* BotDifficultyChoice::Name(BotDifficulty difficulty) {
    switch (difficulty) {
        case BotDifficulty::Easy: return "easy";
        case BotDifficulty::Hard: return "hard";
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        case BotDifficulty::Normal: break;
    }
    return "normal";
}

std::optional<BotDifficulty> BotDifficultyChoice::Parse(const std::string& name) {
    // Comparing with Name keeps the spellings in one place; a new difficulty must be added to this
    // list too.
    for (BotDifficulty d : {BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard})
        if (name == Name(d)) return d;
    return std::nullopt;
}
