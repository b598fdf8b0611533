/*
 * Builds the character models from their short codes and checks their skeleton, looks, material
 * slots and animation clips. Each test owns an Engine that lives for the whole test, builds models
 * on fresh game objects and then reads bones, renderers and materials back through the model.
 * Materials are changed by replacing the body's whole list, and the checks then look at the
 * separate parts to see which of them followed.
 */
#include <gtest/gtest.h>

#include <set>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/gameplay/players/models/CharacterModel.h"
#include "game/gameplay/players/models/CosmeticMaterials.h"

using namespace engine;

namespace {
const char* const kCodes[] = {"male_1", "male_2", "male_3", "female_1", "female_2", "female_3"};

// World height of the head bone. It serves as body height because the tests never move the objects
// they build on.
float HeadHeight(const CharacterModel& model) { return model.bone("Head")->position().y; }
}  // namespace

TEST(CharacterModel, SixCharactersThatDifferFromEachOther) {
    Engine engine;
    std::vector<CharacterModel*> models;
    for (const char* code : kCodes) {
        auto* model = CharacterModel::Build(*GameObject::Create(code), code);
        // Stops the test on a failed build, since the lines below use the pointer.
        ASSERT_NE(model, nullptr) << code;
        EXPECT_EQ(model->look().shortCode, code);
        for (const std::string& bone : CharacterModel::BoneNames()) EXPECT_NE(model->bone(bone), nullptr) << bone;
        EXPECT_GT(HeadHeight(*model), 1.4f) << code;
        EXPECT_LT(HeadHeight(*model), 1.8f) << code;
        models.push_back(model);
    }
    // Compares each pair once: six codes give 15 pairs.
    for (size_t i = 0; i < models.size(); ++i) {
        for (size_t j = i + 1; j < models.size(); ++j) {
            const CharacterLook& a = models[i]->look();
            const CharacterLook& b = models[j]->look();
            // Each comparison adds 0 or 1, so the sum runs from 0 to 5. Heads at 1.60 and 1.61
            // count as equal height. Two characters that also share a skin then need different
            // hair, hair style and shoulder width to reach 3.
            int differences = (a.skin != b.skin) + (a.hair != b.hair) + (a.hairStyle != b.hairStyle) +
                              (std::abs(HeadHeight(*models[i]) - HeadHeight(*models[j])) > 0.02f) +
                              (a.shoulderWidth != b.shoulderWidth);
            EXPECT_GE(differences, 3) << a.shortCode << " and " << b.shortCode;
        }
    }
}

TEST(CharacterModel, OutfitIsTheFirstBodyMaterialAndPaddleTheFirstPaddleMaterial) {
    Engine engine;
    auto* model = CharacterModel::Build(*GameObject::Create("Player"), "female_2");
    ASSERT_NE(model, nullptr);
    auto* body = model->body();
    ASSERT_EQ(body->materials().size(), static_cast<size_t>(CharacterModel::SlotCount));
    EXPECT_EQ(body->material(), CosmeticMaterials::Outfits()[0]);
    EXPECT_EQ(model->paddle()->material(), CosmeticMaterials::Paddles()[0]);
    // A set drops repeats, so its size is the number of different slots the parts use, however
    // many parts share one.
    std::set<int> slots;
    for (auto& part : body->parts()) slots.insert(part.slot);
    EXPECT_EQ(slots.size(), static_cast<size_t>(CharacterModel::SlotCount));  // every slot dresses something

    // Both helpers look the renderer up again on each call, so they show the material in use after
    // the latest SetMaterials. The torso stands for the outfit slot and the skull for a slot that
    // must not change.
    auto torso = [&] { return model->bone("Chest")->Find("Torso")->gameObject().GetComponent<MeshRenderer>(); };
    auto skull = [&] { return model->bone("Head")->Find("Skull")->gameObject().GetComponent<MeshRenderer>(); };
    auto skin = skull()->material();

    // This is a copy, so editing it changes nothing until SetMaterials hands it back. Slot 0 is
    // the outfit.
    auto list = body->materials();
    list[0] = CosmeticMaterials::Outfits()[2];
    body->SetMaterials(list);
    // Names count from 1 and the list from 0, so index 2 is outfit_3.
    EXPECT_EQ(torso()->material()->name, "outfit_3");
    EXPECT_EQ(skull()->material(), skin);

    list[0] = nullptr;  // an unknown outfit: drawn with no material
    body->SetMaterials(list);
    EXPECT_EQ(torso()->material(), nullptr);
    EXPECT_EQ(skull()->material(), skin);

    const auto& paddles = CosmeticMaterials::Paddles();
    // Must hold before the loop below indexes the paddles.
    ASSERT_EQ(paddles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(paddles[static_cast<size_t>(i)]->name, "paddle_" + std::to_string(i + 1));
        EXPECT_EQ(CosmeticMaterials::Outfits()[static_cast<size_t>(i)]->name, "outfit_" + std::to_string(i + 1));
    }
}

TEST(CharacterModel, AnUnknownCodeBuildsNothing) {
    Engine engine;
    // Capturing starts before the build so that the message naming the bad code is caught.
    LogCapture log;
    auto* parent = GameObject::Create("Player");
    EXPECT_EQ(CharacterModel::Build(*parent, "male_9"), nullptr);
    // A refused code must leave the parent untouched, with no half-built bones beneath it.
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_TRUE(log.Contains("male_9"));
}

TEST(CharacterModel, EveryAnimatedBoneBelongsToTheSkeleton) {
    Engine engine;
    auto* model = CharacterModel::Build(*GameObject::Create("Player"), "male_1");
    ASSERT_NE(model, nullptr);
    auto controller = model->animator()->controller();
    ASSERT_NE(controller, nullptr);
    for (auto& clip : controller->Clips()) {
        // A track finds its bone by name, so a misspelt name in a clip shows up here together with
        // the clip it sits in.
        for (auto& track : clip->tracks) EXPECT_NE(model->bone(track.bone), nullptr) << clip->name << ": " << track.bone;
    }
    // Running forward swings the legs.
    glm::quat rest = model->bone("UpperLegL")->localRotation();
    // The resting rotation was read before this, so the comparison below is against the pose
    // before any frame has run.
    model->animator()->SetFloat("ForwardBackward", 1.0f);
    testing_support::RunFrames(engine, 9);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // value below 0.99 means the leg turned by more than about 16 degrees. The absolute value is
    // needed because q and -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(model->bone("UpperLegL")->localRotation(), rest)), 0.99f);
}
