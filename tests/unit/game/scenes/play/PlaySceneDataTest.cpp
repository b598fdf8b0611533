/*
 * Checks how court data is read from JSON: the shipped file's values, bot levels that leave fields
 * out, refusal of unusable files and the built-in fallback. Load reports failure through an empty
 * result and a reason in the error string, while LoadOrBuiltIn gives usable data for the same kind
 * of file and logs that it fell back. Tests that need altered files write them to the system's
 * temporary directory and remove them afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/base/profile/BotDifficulty.h"
#include "game/scenes/play/PlaySceneData.h"

namespace {

TEST(PlaySceneDataTest, TheShippedCourtHasEveryListAndPutsTheCameraBandsNearTeamAsKitchen) {
    std::string error;
    auto data = PlaySceneData::Load(engine::Paths::AssetsDirectory() / "play" / "court.json", error);
    ASSERT_TRUE(data) << error;
    // Each named list must exist, or at() throws, and must hold exactly two points. The checks
    // further down index the first one directly.
    for (const char* name : PlaySceneData::PositionListNames) EXPECT_EQ(data->positions.at(name).size(), 2u) << name;
    for (const char* name : PlaySceneData::MarkerListNames) EXPECT_EQ(data->markers.at(name).size(), 2u) << name;
    EXPECT_GE(data->botPlayersList.size(), 3u);
    EXPECT_FLOAT_EQ(data->court.centerLineX, 30.156f);
    // Team A's near half: baseline below the camera's forward threshold, kitchen line inside the back band.
    EXPECT_LT(data->court.teamABaselineZ, 12.0f);
    EXPECT_GT(data->court.teamAKitchenLineZ, 13.0f);
    EXPECT_LT(data->court.teamAKitchenLineZ, 15.5f);
    EXPECT_GT(data->court.rightX(), 31.5f);
    EXPECT_LT(data->court.leftX(), 29.0f);
    // Team A serves from its right (+x) spot to Team B's diagonal box.
    EXPECT_GT(data->positions.at("Team_A_Server_Position")[0].x, data->court.centerLineX);
    EXPECT_LT(data->positions.at("Team_B_Serve_Right_Recieve_Position")[0].x, data->court.centerLineX);
}

TEST(PlaySceneDataTest, ABotLevelTakesWhatItLeavesOutFromTheBotAndItsOwnAcrossSpread) {
    std::ifstream shipped(engine::Paths::AssetsDirectory() / "play" / "court.json");
    // Starting from the shipped file keeps the rest of the court valid, so only the bot section
    // decides the outcome.
    nlohmann::json court = nlohmann::json::parse(shipped);
    court["bot"]["shotWindowSize"] = {1.5, 2.0, 1.0};
    // The JSON library turns a braced list of string-and-value pairs into an object, so "easy" and
    // "hard" become keys, while the lists of three numbers stay arrays. No "normal" entry is
    // written, which makes it the case of a level left out entirely.
    court["bot"]["difficulties"] = {
        {"easy", {{"aimSpread", 0.5}}},
        {"hard", {{"aimSpread", 0.8}, {"aimDepthSpread", 0.6}, {"shotWindowSize", {2.5, 2.2, 2.1}}}}};
    auto file = std::filesystem::temp_directory_path() / "court_levels.json";
    // The temporary stream closes at the end of this statement, so the text is fully on disk
    // before Load opens the file.
    std::ofstream(file) << court.dump();
    std::string error;
    auto data = PlaySceneData::Load(file, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(data) << error;
    const auto& easy = data->botLevels[static_cast<size_t>(BotDifficulty::Easy)];
    const auto& normal = data->botLevels[static_cast<size_t>(BotDifficulty::Normal)];
    const auto& hard = data->botLevels[static_cast<size_t>(BotDifficulty::Hard)];
    // Easy sets only aimSpread, 0.5. Its depth spread takes that same 0.5 from the level itself,
    // while its shot window comes from the bot's shared 1.5, 2.0, 1.0.
    EXPECT_FLOAT_EQ(easy.aimDepthSpread, 0.5f);
    EXPECT_EQ(easy.shotWindowSize, glm::vec3(1.5f, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(normal.aimSpread, 1.0f);
    EXPECT_EQ(normal.shotWindowSize, glm::vec3(1.5f, 2.0f, 1.0f));
    // Hard sets all three values, so neither its own across spread of 0.8 nor the bot's shared
    // window may replace them.
    EXPECT_FLOAT_EQ(hard.aimSpread, 0.8f);
    EXPECT_FLOAT_EQ(hard.aimDepthSpread, 0.6f);
    EXPECT_EQ(hard.shotWindowSize, glm::vec3(2.5f, 2.2f, 2.1f));
}

TEST(PlaySceneDataTest, MissingOrIncompleteFilesAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(PlaySceneData::Load("/nonexistent/court.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    auto file = std::filesystem::temp_directory_path() / "court_broken.json";
    // The list holds one point where the shipped court has two. The reason must name that list, so
    // that whoever edits the file knows where to look.
    std::ofstream(file) << R"({"court": {}, "courtCenterPoint": [1, 2, 3], "positions": {"Team_A_Server_Position": [[0,0,0]]}})";
    EXPECT_FALSE(PlaySceneData::Load(file, error));
    EXPECT_NE(error.find("Team_A_Server_Position"), std::string::npos) << error;
    std::filesystem::remove(file);
}

TEST(PlaySceneDataTest, AMissingOrDamagedCourtFileGivesTheShippedCourtBuiltIntoTheGame) {
    std::string error;
    const auto shipped = PlaySceneData::Load(engine::Paths::AssetsDirectory() / "play" / "court.json", error);
    ASSERT_TRUE(shipped) << error;
    auto damaged = std::filesystem::temp_directory_path() / "court_damaged.json";
    // The text breaks off after "positions", so it is not valid JSON and fails at parsing, unlike
    // the missing file, which fails at opening.
    std::ofstream(damaged) << R"({"court": {"width": 6.1}, "positions": )";
    for (const std::filesystem::path& file : {std::filesystem::path("/nonexistent/court.json"), damaged}) {
        engine::LogCapture log;
        const PlaySceneData data = PlaySceneData::LoadOrBuiltIn(file);
        // This compares the built-in court with the shipped file as a whole, so a change to the
        // values in court.json has to be made in the built-in data too.
        EXPECT_TRUE(data == *shipped) << file;
        EXPECT_TRUE(log.Contains("using the built-in court")) << file;
    }
    std::filesystem::remove(damaged);
}

}  // namespace
