/*
 * Checks how outfit and paddle codes become materials on a character's renderers. The fixture
 * builds the model first and then adds the component, whose renderer fields the tests read back by
 * material name. Random choices are tested by drawing many times and comparing the set of results
 * with the full list of codes.
 */
#include <gtest/gtest.h>

#include <set>

#include "FrameDriver.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "game/gameplay/players/models/CharacterModel.h"

namespace {

struct Dressed : testing::Test {
    engine::Engine engine;
    PlayerTextureUpdate* look = nullptr;

    Dressed() {
        engine::GameObject* root = engine::GameObject::Create("Player");
        CharacterModel::Build(*root, "female_2");
        look = root->AddComponent<PlayerTextureUpdate>();
    }
    std::string Outfit() const {
        // Reads the renderer's single-material view and reports an empty slot as "none", so a
        // missing material shows up as a failed comparison and not as a null access.
        auto m = look->skinMeshRenderer->material();
        return m ? m->name : "none";
    }
    std::string Paddle() const {
        auto m = look->myPaddle->material();
        return m ? m->name : "none";
    }
};

TEST_F(Dressed, CodesPickTheirMaterialsAndAnythingElseLeavesTheSlotEmpty) {
    EXPECT_EQ(look->CharacterShortCode(), "female_2");
    const size_t slots = look->skinMeshRenderer->materials().size();
    look->SetOutfit("outfit_3");
    look->SetPaddle("paddle_1");
    EXPECT_EQ(Outfit(), "outfit_3");
    EXPECT_EQ(Paddle(), "paddle_1");
    // A paddle code is tried on the outfit too: each slot accepts only its own kind of code, and a
    // refused code clears the slot instead of keeping the previous material.
    for (const char* code : {"outfit_4", "", "paddle_2"}) {
        look->SetOutfit(code);
        EXPECT_EQ(Outfit(), "none") << code;
    }
    look->SetPaddle("outfit_1");
    EXPECT_EQ(Paddle(), "none");
    EXPECT_EQ(look->skinMeshRenderer->materials().size(), slots);  // only the first entry changes
}

TEST_F(Dressed, RandomChoicesStayWithinTheThreeCodes) {
    std::set<std::string> outfits, paddles;
    // With even odds the chance that a given code is absent from 200 draws is (2/3) to the power
    // of 200, practically zero.
    for (int i = 0; i < 200; ++i) {
        outfits.insert(look->GetRandomOutfitName());
        paddles.insert(look->GetRandomPaddleName());
    }
    EXPECT_EQ(outfits, (std::set<std::string>{"outfit_1", "outfit_2", "outfit_3"}));
    EXPECT_EQ(paddles, (std::set<std::string>{"paddle_1", "paddle_2", "paddle_3"}));
    // Has to exist before the random setters run, since the paddle's code is looked for in what
    // they log.
    engine::LogCapture capture;
    look->SetRandomOutfit();
    look->SetRandomPaddle();
    EXPECT_EQ(Outfit().rfind("outfit_", 0), 0u);
    EXPECT_TRUE(capture.Contains("shortCode: " + Paddle()));
}

TEST_F(Dressed, AnOutfitOtherThanATakenOneIsEitherOfTheOtherTwo) {
    struct Case {
        const char* taken;
        std::set<std::string> drawn;
    };
    // A known code leaves two to draw from; an unknown one such as outfit_9 excludes nothing, so
    // all three must turn up.
    for (const Case& c : {Case{"outfit_1", {"outfit_2", "outfit_3"}}, Case{"outfit_2", {"outfit_1", "outfit_3"}},
                          Case{"outfit_3", {"outfit_1", "outfit_2"}}, Case{"", {"outfit_1", "outfit_2", "outfit_3"}},
                          Case{"outfit_9", {"outfit_1", "outfit_2", "outfit_3"}}}) {
        std::set<std::string> drawn;
        for (int i = 0; i < 300; ++i) drawn.insert(look->GetRandomOutfitNameOtherThan(c.taken));
        EXPECT_EQ(drawn, c.drawn) << "taken: " << c.taken;
    }
}

}  // namespace
