/*
 * Runs small scenes through the physics step and checks which contact callbacks arrive, how often
 * and on which side. Each test builds an Engine, places boxes and a ball, attaches ContactLog
 * components, advances by 1/50 s steps and then compares the logs. Solid hits and trigger overlaps
 * are both covered, along with what silences them: deactivation, disabled colliders and layers
 * that don't meet. Layer settings are made through static Physics calls rather than on a scene
 * object, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;

namespace {
// Without gravity the ball keeps its height and velocity, so its position at each step can be
// worked out by hand.
GameObject* FloatingBall(const glm::vec3& position, const glm::vec3& velocity) {
    auto* ball = Ball(position);
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(velocity);
    return ball;
}
}  // namespace

TEST(Contacts, AFastBallDoesNotPassThroughAThinNet) {
    // At 0.02 s per step the ball covers 0.6 m and 1.2 m, far more than the net's 0.05 m plus the
    // ball's 0.075 m diameter. Comparing positions only at the end of each step could miss the net
    // entirely.
    for (float speed : {30.0f, 60.0f}) {
        Engine engine;
        auto* net = Box("Net", {0, 0.5f, 0}, {6, 1, 0.05f});
        auto* netLog = net->AddComponent<ContactLog>();
        auto* ball = FloatingBall({0.3f, 0.5f, -3}, {0, 0, speed});
        auto* log = ball->AddComponent<ContactLog>();
        Steps(engine, 25);
        EXPECT_EQ(log->Count("hit Net"), 1) << speed;
        EXPECT_EQ(netLog->Count("hit Ball"), 1) << speed;
        EXPECT_LT(ball->transform().position().z, 0.0f) << speed;
        // The ball comes from negative z, so the normal it receives points back at it, away from
        // the net.
        EXPECT_LT(log->lastCollision.normal.z, -0.99f) << speed;
    }
}

TEST(Contacts, TriggerEnterAndExitArriveOnceEachWithTheOthersTag) {
    Engine engine;
    auto* out = Box("Out", {0, 0.5f, 0}, {4, 1, 1}, true);
    auto* outLog = out->AddComponent<ContactLog>();
    auto* ball = FloatingBall({0, 0.5f, -2}, {0, 0, 5});
    auto* log = ball->AddComponent<ContactLog>();
    auto* second = ball->AddComponent<ContactLog>();
    // The ball moves 0.1 m per step. It touches the volume after about 15 steps, leaves it after
    // about 26 and ends near z = 3, so both events fall within the run.
    Steps(engine, 50);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Out", "exit Out"}));
    EXPECT_EQ(second->events, log->events);  // every component of the object hears it
    EXPECT_EQ(outLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    // A trigger does not stop the ball.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().z, 5.0f, 1e-4f);
}

TEST(Contacts, ASolidColliderThatDoesNotMeetTriggersPassesThroughVolumesUnnoticed) {
    for (bool meets : {true, false}) {
        Engine engine;
        auto* out = Box("Out", {0, 0.5f, 0}, {4, 1, 1}, true);
        auto* outLog = out->AddComponent<ContactLog>();
        auto* ball = FloatingBall({0, 0.5f, -2}, {0, 0, 5});
        // The flag is set on the ball's collider alone, yet the volume's log has to stay empty
        // too.
        ball->GetComponent<SphereCollider>()->SetMeetsTriggers(meets);
        auto* log = ball->AddComponent<ContactLog>();
        Steps(engine, 50);
        EXPECT_EQ(log->events.size(), meets ? 2u : 0u) << meets;
        EXPECT_EQ(outLog->events.size(), meets ? 2u : 0u) << meets;
    }
}

TEST(Contacts, ADeactivatedBallReportsNothing) {
    Engine engine;
    auto* out = Box("Out", {0, 0.5f, 0}, {4, 1, 1}, true);
    auto* outLog = out->AddComponent<ContactLog>();
    auto* wall = Box("Wall", {0, 0.5f, 3}, {4, 1, 0.2f});
    auto* wallLog = wall->AddComponent<ContactLog>();
    auto* ball = FloatingBall({0, 0.5f, -2}, {0, 0, 5});
    auto* log = ball->AddComponent<ContactLog>();
    // After two steps the ball is at z = -1.8, still short of the volume, which starts at -0.5.
    Steps(engine, 2);
    ball->SetActive(false);
    // The jump crosses the volume and ends before the wall. At its old speed the ball would travel
    // 6 m in the 60 steps, so a body still being simulated would reach the wall.
    ball->transform().SetPosition({0, 0.5f, 1.5f});
    Steps(engine, 60);
    EXPECT_TRUE(log->events.empty());
    EXPECT_TRUE(outLog->events.empty());
    EXPECT_TRUE(wallLog->events.empty());
}

TEST(Contacts, LeavingAVolumeByTeleportEndsTheOverlapOnce) {
    Engine engine;
    auto* out = Box("Out", {0, 0.5f, 0}, {4, 1, 1}, true);
    auto* outLog = out->AddComponent<ContactLog>();
    auto* ball = FloatingBall({0, 0.5f, 0}, {0, 0, 0});
    auto* log = ball->AddComponent<ContactLog>();
    Steps(engine, 2);
    // Switched off and on again within one frame, the way a teleport is done.
    ball->SetActive(false);
    // The new place is still inside the volume. No step runs between switching off and on, so the
    // overlap must count as continuous, without an exit and a second enter.
    ball->transform().SetPosition({0, 0.5f, 0.2f});
    ball->SetActive(true);
    Steps(engine, 2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Out"}));
    ball->SetActive(false);
    // The volume reaches up to y = 1, so at y = 5 the ball is outside when the next step looks.
    ball->transform().SetPosition({0, 5, 0});
    ball->SetActive(true);
    Steps(engine, 2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Out", "exit Out"}));
    EXPECT_EQ(outLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

TEST(Contacts, ASwitchedOffColliderTouchesNothing) {
    Engine engine;
    auto* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* ball = Ball({0, 0.5f, 0});
    auto* log = ball->AddComponent<ContactLog>();
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(engine, 25);
    // Only the collider is off, so the body keeps falling: about 1.23 m in half a second, from 0.5
    // to roughly -0.73. Solid ground would have held it at its radius, 0.0375.
    EXPECT_LT(ball->transform().position().y, -0.3f);
    EXPECT_TRUE(log->events.empty());
    (void)ground;
}

TEST(Contacts, LayersThatDoNotMeetNeitherTouchNorNoticeEachOther) {
    constexpr int kBallLayer = 3, kCourtLayer = 4;
    for (bool ignored : {false, true}) {
        Engine engine;
        Physics::IgnoreLayerCollision(kBallLayer, kCourtLayer, ignored);
        auto* out = Box("Out", {0, 0.5f, 0}, {4, 1, 1}, true);
        out->SetLayer(kCourtLayer);
        auto* wall = Box("Wall", {0, 0.5f, 3}, {4, 1, 0.2f});
        wall->SetLayer(kCourtLayer);
        auto* outLog = out->AddComponent<ContactLog>();
        auto* ball = FloatingBall({0, 0.5f, -2}, {0, 0, 40});
        ball->SetLayer(kBallLayer);
        auto* log = ball->AddComponent<ContactLog>();
        Steps(engine, 30);
        if (ignored) {
            EXPECT_TRUE(log->events.empty());
            EXPECT_TRUE(outLog->events.empty());
            EXPECT_GT(ball->transform().position().z, 3.0f);  // straight through the wall
        } else {
            // At least one, because a ball thrown back by the wall may cross the volume again.
            EXPECT_GE(log->Count("enter Out"), 1);
            EXPECT_EQ(log->Count("hit Wall"), 1);
            EXPECT_LT(ball->transform().position().z, 3.0f);
        }
        Physics::IgnoreLayerCollision(kBallLayer, kCourtLayer, false);
    }
}

TEST(Contacts, AnOverlapEndsWhenTheLayersStopMeeting) {
    constexpr int kBallLayer = 3, kCourtLayer = 4;
    for (bool byMatrix : {false, true}) {
        Engine engine;
        // The volume is still on layer 0 here, so ignoring this pair has no effect until the
        // volume changes layer.
        Physics::IgnoreLayerCollision(kBallLayer, kCourtLayer);
        auto* out = Box("Out", {0, 0.5f, 0}, {4, 1, 1}, true);
        auto* outLog = out->AddComponent<ContactLog>();
        auto* ball = FloatingBall({0, 0.5f, 0}, {0, 0, 0});
        ball->SetLayer(kBallLayer);
        Steps(engine, 2);
        EXPECT_EQ(outLog->events, (std::vector<std::string>{"enter Ball"}));  // the volume is still on layer 0
        if (byMatrix) {
            // The mask 1 << 4 = 16 leaves out layer 0, where the volume stays in this case. In the
            // other case the volume moves to a layer the ball already ignores. Neither object
            // moves, so the exit can come only from the layer change.
            Physics::SetLayerMeetsOnly(kBallLayer, 1u << kCourtLayer);
        } else {
            out->SetLayer(kCourtLayer);
        }
        Steps(engine, 2);
        EXPECT_EQ(outLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"})) << byMatrix;
        // With all 32 bits set, the ball's layer meets the court layer again as well, which also
        // undoes the earlier ignore.
        Physics::SetLayerMeetsOnly(kBallLayer, ~0u);
    }
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is the first invalid one.
    EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), std::out_of_range);
}

TEST(Contacts, AVolumeMovedOntoAStillBallIsEnteredAndMovedAwayIsLeft) {
    Engine engine;
    auto* out = Box("Out", {0, 0.5f, 10}, {2, 1, 2}, true);
    auto* outLog = out->AddComponent<ContactLog>();
    FloatingBall({0, 0.5f, 0}, {0, 0, 0});
    Steps(engine, 3);
    // Only the volume moves and it has no Rigidbody, so the overlap has to be found although the
    // ball's velocity is zero.
    out->transform().SetPosition({0, 0.5f, 0});
    Steps(engine, 3);
    EXPECT_EQ(outLog->events, (std::vector<std::string>{"enter Ball"}));
    out->transform().SetPosition({0, 0.5f, -10});
    Steps(engine, 3);
    EXPECT_EQ(outLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}
