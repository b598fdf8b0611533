/*
 * Checks where the bot difficulty comes from and how its names are parsed. The configuration is
 * asked first, then the settings store, and Normal is the last resort. Both sources are
 * process-wide, so the first test installs an in-memory store and clears the configuration before
 * it relies on either.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Configuration.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/BotDifficulty.h"

namespace {

TEST(BotDifficultyTest, TheConfiguredChoiceOverridesTheStoredOneWhichOverridesNormal) {
    engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
    engine::Configuration::Clear();
    EXPECT_EQ(BotDifficultyChoice::Current(), BotDifficulty::Normal);

    BotDifficultyChoice::Store(BotDifficulty::Hard);
    EXPECT_EQ(engine::SettingsStore::Default().GetString(BotDifficultyChoice::StoreKey), "hard");
    EXPECT_EQ(BotDifficultyChoice::Current(), BotDifficulty::Hard);

    engine::Configuration::Set(BotDifficultyChoice::ConfigurationKey, "easy");
    EXPECT_EQ(BotDifficultyChoice::Current(), BotDifficulty::Easy);
    EXPECT_EQ(BotDifficultyChoice::Stored(), BotDifficulty::Hard) << "a run's choice is not stored";

    // An unknown configured word is reported and skipped, so the choice falls back to the stored
    // Hard and not straight to Normal.
    engine::Configuration::Set(BotDifficultyChoice::ConfigurationKey, "brutal");
    engine::LogCapture log;
    EXPECT_EQ(BotDifficultyChoice::Current(), BotDifficulty::Hard);
    EXPECT_TRUE(log.Contains("bot.difficulty must be easy, normal or hard"));

    // With the configuration cleared, an unreadable stored word counts as no choice.
    engine::SettingsStore::Default().SetString(BotDifficultyChoice::StoreKey, "garbage");
    engine::Configuration::Clear();
    EXPECT_EQ(BotDifficultyChoice::Current(), BotDifficulty::Normal);
}

TEST(BotDifficultyTest, NamesReadBackAsTheirDifficulty) {
    for (BotDifficulty d : {BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard})
        EXPECT_EQ(BotDifficultyChoice::Parse(BotDifficultyChoice::Name(d)), d);
    // Parsing is case-sensitive, and an empty name yields no value.
    EXPECT_FALSE(BotDifficultyChoice::Parse("Normal"));
    EXPECT_FALSE(BotDifficultyChoice::Parse(""));
}

}  // namespace
