/*
 * Starts offline guest matches in the play scene and checks who ends up on court: which character
 * is played, and that the bot's outfit differs from the player's. Each case creates its own
 * engine, prepares the profile, loads the scene and runs frames until two dressed players exist.
 * What is played or worn is then read from the live objects, not from the profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "game/scenes/play/PlayScene.h"
#include "tests/unit/game/scenes/play/GuestSinglesTraining.h"

namespace {

// Walks the current engine's objects and keeps those that have both a player controller and a
// texture update. The number of codes doubles as the sign that a match is ready: two means both
// sides are on court.
std::vector<std::string> CharactersOnCourt() {
    std::vector<std::string> codes;
    for (engine::GameObject* object : engine::Engine::Current().Objects())
        if (auto* player = object->GetComponent<IPlayerController>(); player && player->GetPlayerTextureUpdate())
            codes.push_back(player->GetPlayerTextureUpdate()->CharacterShortCode());
    return codes;
}

// A training match always gets its local player: an empty or unknown selection (an old or
// damaged record) plays the default character instead of leaving the match without one.
TEST(PlaySceneCharacterTest, ATrainingMatchPlaysTheSelectedCharacterOrElseTheDefaultOne) {
    struct Case {
        const char* selected;
        const char* played;
        bool toldInTheLog;
    };
    // A known code is played as it is, with nothing logged. An empty code and the unknown
    // "robot_9" both end as "male_1" and must leave a message in the log.
    for (const Case& c : {Case{"female_2", "female_2", false}, Case{"", "male_1", true}, Case{"robot_9", "male_1", true}}) {
        // A new engine for each case keeps the last match's players out of the count of two.
        engine::Engine engine;
        PlayerProfile* profile = GuestSinglesTraining();
        // The choice has to follow GuestSinglesTraining, which installs a new store, and come
        // before the scene loads and reads it.
        profile->SetSelectedCharacter(c.selected);
        engine::LogCapture log;
        PlayScene::Register(engine.scenes());
        engine.scenes().LoadScene(PlayScene::Index);

        // The result is the number of frames run, and a negative one means that two players did
        // not appear within 120 frames.
        const int frames = testing_support::RunUntil(engine, [] { return CharactersOnCourt().size() == 2; }, 120);
        ASSERT_GE(frames, 0) << "no match for the selection '" << c.selected << "'";
        const std::vector<std::string> codes = CharactersOnCourt();
        // The bot's code is in the list as well, so the played character is searched for and not
        // expected at a fixed place.
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.played), codes.end()) << c.selected;
        EXPECT_EQ(log.Contains("the selected character \"" + std::string(c.selected) + "\" cannot be played"),
                  c.toldInTheLog)
            << c.selected;
        EXPECT_EQ(profile->GetSelectedCharacter(), c.selected) << "the record itself is left as it is";
    }
}

// Whatever kit the player wears, the bot's is another, so the two sides stay apart at a glance.
TEST(PlaySceneCharacterTest, TheBotNeverWearsThePlayersOutfit) {
    for (const char* outfit : {"outfit_1", "outfit_2", "outfit_3"}) {
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            // Seeding before the match is set up makes random choices repeatable. Three outfits
            // with eight seeds each give 24 matches, and the seed in the failure message lets one
            // be replayed.
            engine::Random::InitState(seed);
            engine::Engine engine;
            PlayerProfile* profile = GuestSinglesTraining();
            profile->SetSelectedCharacter("male_1");
            profile->SetSelectedOutfit(outfit);
            PlayScene::Register(engine.scenes());
            engine.scenes().LoadScene(PlayScene::Index);
            ASSERT_GE(testing_support::RunUntil(engine, [] { return CharactersOnCourt().size() == 2; }, 120), 0);

            std::map<TeamType, std::string> worn;
            for (engine::GameObject* object : engine::Engine::Current().Objects()) {
                auto* player = object->GetComponent<IPlayerController>();
                if (!player || !player->GetPlayerTextureUpdate()) continue;
                auto material = player->GetPlayerTextureUpdate()->skinMeshRenderer->material();
                // A renderer without a material is recorded as "none", which matches no outfit in
                // the loop and so fails the check on Team A instead of crashing on a null pointer.
                worn[player->MyTeamType()] = material ? material->name : "none";
            }
            EXPECT_EQ(worn[TeamType::Team_A], outfit);
            EXPECT_NE(worn[TeamType::Team_B], worn[TeamType::Team_A]) << "seed " << seed;
        }
    }
}

}  // namespace
