/*
 * Checks how the aiming reticle moves around its resting point by calling the component directly
 * and comparing positions, without running a frame. The fixture places a player, hangs the reticle
 * and its mesh below it, sets speed and range and initialises last, so each test starts from an
 * unlocked reticle at rest.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/aim/AimPrecision.h"

namespace {

// A reticle created under a freshly placed player, as the match set-up does.
struct AimFixture : testing::Test {
    engine::Engine engine;
    engine::GameObject* player = nullptr;
    AimPrecision* aim = nullptr;
    engine::MeshRenderer* mesh = nullptr;

    AimFixture() {
        player = engine::GameObject::Create("Player");
        player->transform().SetPosition({29.0f, 0.0f, 4.0f});
        engine::GameObject* reticle = engine::GameObject::Create("AimPrecision", &player->transform());
        reticle->transform().SetLocalPosition({1.0f, 0.05f, 10.0f});
        aim = reticle->AddComponent<AimPrecision>();
        mesh = engine::GameObject::Create("Mesh", &reticle->transform())->AddComponent<engine::MeshRenderer>();
        // Far beyond the 7.2 from corner to corner of the range set below, so a single Move call
        // arrives.
        aim->speed = 100.0f;
        aim->max_X_Point = 2.0f;
        aim->max_Z_Point = 3.0f;
        // The local offset (1, 0.05, 10) under a player at (29, 0, 4) is world (30, 0.05, 14).
        // Initialize detaches the reticle and keeps this height and depth, while x must equal
        // RestingX.
        aim->Initialize();
    }
};

TEST_F(AimFixture, RestsOnTheCrossCourtLineInWorldSpace) {
    EXPECT_EQ(aim->transform().parent(), nullptr);
    EXPECT_EQ(aim->GetPosition(), glm::vec3(AimPrecision::RestingX, 0.05f, 14.0f));
    player->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(aim->GetPosition(), glm::vec3(AimPrecision::RestingX, 0.05f, 14.0f));
    EXPECT_TRUE(mesh->enabled());
}

TEST_F(AimFixture, FullDeflectionReachesTheCornerOfTheRangeMirroredForTeamB) {
    const glm::vec3 rest = aim->RestingPoint();
    aim->Move(1, 1);
    EXPECT_EQ(aim->GetPosition(), rest + glm::vec3(2, 0, 3));
    aim->SetMyTeam(TeamType::Team_B);
    aim->Move(1, 1);
    EXPECT_EQ(aim->GetPosition(), rest + glm::vec3(-2, 0, -3));
    // Only the position is mirrored for Team_B; the getters report the stick as it was pushed.
    EXPECT_EQ(aim->GetHorizontal(), 1.0f);
    EXPECT_EQ(aim->GetVertical(), 1.0f);
    aim->Move(0, 0);  // a released stick draws it back
    EXPECT_EQ(aim->GetPosition(), rest);
}

TEST_F(AimFixture, FrozenReticleIgnoresInputUntilReset) {
    aim->Move(0.5f, 0);
    const glm::vec3 held = aim->GetPosition();
    aim->LockOnPosition();
    aim->Move(-1, -1);
    EXPECT_EQ(aim->GetPosition(), held);
    EXPECT_EQ(aim->GetHorizontal(), 0.5f);
    EXPECT_EQ(aim->GetVertical(), 0.0f);
    aim->ResetPosition();
    EXPECT_FALSE(aim->GetSetLockOnPosition());
    EXPECT_EQ(aim->GetPosition(), aim->RestingPoint());
}

TEST_F(AimFixture, StepsAtMostItsSpeedPerCall) {
    aim->speed = 0.5f;
    aim->max_X_Point = 2.0f;
    int calls = 0;
    // Covering 2.0 at 0.5 a call takes 4 calls; the cap of 10 turns a reticle that never arrives
    // into a failure instead of an endless loop.
    while (aim->GetPosition() != aim->RestingPoint() + glm::vec3(2, 0, 0) && calls < 10) {
        aim->Move(1, 0);
        ++calls;
    }
    EXPECT_EQ(calls, 4);
}

TEST_F(AimFixture, DisableHidesTheMeshAndKeepsTheFreeze) {
    aim->LockOnPosition();
    aim->Disable();
    EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(aim->GetSetLockOnPosition());
    aim->Enable();
    EXPECT_TRUE(mesh->enabled());
    EXPECT_FALSE(aim->GetSetLockOnPosition());
}

}  // namespace
