/*
 * Drops, throws, carries and reactivates bodies and compares the motion with values worked out
 * from the formulas. Time advances in steps of 0.02 s, so tolerances leave room for integration
 * error. Several tests also follow the link between transform and body: a dynamic body writes its
 * transform, a kinematic one follows it, and moving the transform by hand moves either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics_test;

TEST(Rigidbody, FallsUnderTheReadableWorldGravity) {
    Engine engine;
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    auto* ball = Ball({0, 10, 0});
    // The tolerance fits the step size: adding gravity before each move would drop the ball 9.81 *
    // 0.0004 * 1275 = 5.00 m, about 0.1 m more than the exact 4.905.
    Steps(engine, 50);  // one second
    // Free fall: 4.9 m in a second, within the error of the integrator.
    EXPECT_NEAR(ball->transform().position().y, 10.0f - 4.905f, 0.12f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);

    Physics::SetGravity({0.0f, -2.0f, 0.0f});
    // Clearing the speed first means the next second shows the new gravity alone: -2 m/s instead
    // of about -11.8.
    ball->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    Steps(engine, 50);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -2.0f, 0.01f);
    // Gravity is set through a static call, so the usual value is put back for whatever runs next.
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
}

struct BounceCase {
    float bounciness;
    CollisionDetectionMode mode;
};

class BounceHeight : public testing::TestWithParam<BounceCase> {};

TEST_P(BounceHeight, ReachesTheHeightItsBouncinessGives) {
    Engine engine;
    const float radius = 0.0375f;
    auto* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* ball = Ball({0, 2, 0}, radius);
    ball->GetComponent<Rigidbody>()->SetCollisionDetectionMode(GetParam().mode);
    auto* sphere = ball->GetComponent<SphereCollider>();
    sphere->SetBounciness(GetParam().bounciness);
    // Taking the larger bounciness lets the ball's value decide, as long as the ground's is no
    // higher.
    sphere->SetBounceCombine(PhysicsCombine::Maximum);
    auto* log = ball->AddComponent<ContactLog>();

    // Watch the first rebound: from the first contact until the ball falls again.
    float apex = 0.0f;
    bool rising = false;
    for (int i = 0; i < 200; ++i) {
        Steps(engine, 1);
        float vy = ball->GetComponent<Rigidbody>()->velocity().y;
        // Upward speed counts only after the first contact. The loop stops at the first downward
        // speed after that, before a second landing could add another hit to the logs.
        if (log->Count("hit Ground") == 1 && vy > 0) rising = true;
        if (rising) apex = std::max(apex, ball->transform().position().y);
        if (rising && vy < 0) break;
    }
    const float e = GetParam().bounciness;
    // The center falls from 2 to its radius, 1.9625 m, and rebounds to e squared of that. For 0.8
    // this gives 0.0375 + 0.64 * 1.9625 = 1.29, for 0.5 it gives 0.53.
    const float expected = radius + e * e * (2.0f - radius);
    // The 50 Hz integration loses about v * dt / 2 of height on the way up.
    EXPECT_NEAR(apex, expected, std::max(0.05f, 0.06f * expected));
    EXPECT_EQ(groundLog->Count("hit Ball"), 1);
    EXPECT_GT(log->lastCollision.normal.y, 0.99f);
    // Taken as the ball's motion relative to the ground, so it is negative on the way down: sqrt(2
    // * 9.81 * 1.9625) = 6.2.
    EXPECT_LT(log->lastCollision.relativeVelocity.y, -5.0f);  // about -6.2 m/s at impact
}

// A bounciness of 0.8 runs in both modes, so the rebound height can't depend on how the contact
// was detected.
INSTANTIATE_TEST_SUITE_P(Physics, BounceHeight,
                         testing::Values(BounceCase{0.8f, CollisionDetectionMode::Continuous},
                                         BounceCase{0.5f, CollisionDetectionMode::Continuous},
                                         BounceCase{0.8f, CollisionDetectionMode::Discrete}));

TEST(Rigidbody, LinearDragSlowsTheBodyExponentially) {
    Engine engine;
    auto* ball = Ball({0, 0, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(0.5f);
    body->SetVelocity({0, 0, 10});
    Steps(engine, 100);  // two seconds
    // Drag 0.5 over 2 s gives the exponent -1, so about 3.68 m/s remain of 10.
    EXPECT_NEAR(body->velocity().z, 10.0f * std::exp(-1.0f), 0.05f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
}

TEST(Rigidbody, KinematicFollowsItsTransformAndDynamicDrivesIt) {
    Engine engine;
    auto* ball = Ball({0, 1, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Steps(engine, 10);
    EXPECT_EQ(ball->transform().position(), glm::vec3(0, 1, 0));  // gravity does not move it

    ball->transform().SetPosition({3, 1, 0});
    Steps(engine, 1);
    // The body takes over the transform's position in the step, so one step has to run before it
    // is read.
    EXPECT_NEAR(body->position().x, 3.0f, 1e-5f);

    body->SetIsKinematic(false);  // released at rest
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    Steps(engine, 25);
    EXPECT_LT(ball->transform().position().y, 0.0f);
    EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-4f);

    // Moving a dynamic body's transform moves the body and keeps its velocity.
    glm::vec3 v = body->velocity();
    ball->transform().SetPosition({-2, 5, 0});
    Steps(engine, 1);
    EXPECT_NEAR(ball->transform().position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 5.0f + v.y * 0.02f, 0.02f);
}

TEST(Rigidbody, ReactivationPutsTheBodyBackAtRestWhereTheTransformIs) {
    Engine engine;
    auto* ball = Ball({0, 5, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    Steps(engine, 20);
    ASSERT_LT(body->velocity().y, -1.0f);
    size_t inWorld = PhysicsWorld::Instance().objectCount();

    ball->SetActive(false);
    // The object leaves the world at once, without a step in between.
    EXPECT_EQ(PhysicsWorld::Instance().objectCount(), inWorld - 1);
    ball->transform().SetPosition({4, 3, 2});
    Steps(engine, 5);
    EXPECT_EQ(ball->transform().position(), glm::vec3(4, 3, 2));

    ball->SetActive(true);
    // Read before any step, so it is the activation that clears the falling speed. Otherwise the
    // ball would carry on downward from its new place.
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    Steps(engine, 1);
    EXPECT_NEAR(ball->transform().position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(ball->transform().position().y, 3.0f, 0.01f);
}

TEST(Rigidbody, ChildVolumesOfAKinematicBodyMoveWithIt) {
    Engine engine;
    auto* kitchen = Box("KitchenArea", {0, 0.05f, 5}, {6, 0.1f, 2}, true);
    auto* kitchenLog = kitchen->AddComponent<ContactLog>();
    auto* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* feet = Box("Feet", {0, 0.05f, 0}, {0.4f, 0.1f, 0.4f}, true);
    // The feet have no body of their own and move only through their parent. The player stands at
    // the origin here, so world and local positions of the feet are the same.
    feet->transform().SetParent(&player->transform());
    auto* feetLog = feet->AddComponent<ContactLog>();

    Steps(engine, 2);
    EXPECT_TRUE(feetLog->events.empty());
    // The kitchen spans z = 4 to 6, so the player's move to 5 puts the feet inside. Both are
    // triggers and still report each other, and the kitchen hears the tag Feet, not Player.
    player->transform().SetPosition({0, 0, 5});
    Steps(engine, 2);
    player->transform().SetPosition({0, 0, 0});
    Steps(engine, 2);
    EXPECT_EQ(feetLog->events, (std::vector<std::string>{"enter KitchenArea", "exit KitchenArea"}));
    EXPECT_EQ(kitchenLog->events, (std::vector<std::string>{"enter Feet", "exit Feet"}));
}

TEST(Rigidbody, AHeldBallFollowsTheHandAndFallsFromItWhenLetGo) {
    Engine engine;
    auto* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* hand = GameObject::Create("Hand");
    hand->transform().SetPosition({0, 1.2f, 0});
    auto* ball = Ball({3, 3, 3});
    auto* body = ball->GetComponent<Rigidbody>();
    auto* sphere = ball->GetComponent<SphereCollider>();

    // Taken into the hand: kinematic, no collider, parented while switched off.
    body->SetIsKinematic(true);
    sphere->SetEnabled(false);
    ball->SetActive(false);
    ball->transform().SetParent(&hand->transform());
    // A zero offset puts the ball's center exactly at the hand, so both should share the same
    // position after each step.
    ball->transform().SetLocalPosition(glm::vec3(0.0f));
    ball->SetActive(true);
    for (int i = 1; i <= 20; ++i) {
        // 0.05 m per step is 2.5 m/s, ending at x = 1 after 20 steps.
        hand->transform().SetPosition({0.05f * static_cast<float>(i), 1.2f, 0});
        Steps(engine, 1);
    }
    EXPECT_NEAR(body->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->position().y, 1.2f, 1e-4f);

    // Let go: dynamic, detached, collider back on; it drops from the hand onto the ground.
    body->SetIsKinematic(false);
    // Detaching has to keep the world position, or the ball wouldn't start its fall from the hand.
    ball->transform().SetParent(nullptr);
    sphere->SetEnabled(true);
    Steps(engine, 40);
    // The ball must not inherit the hand's 2.5 m/s. The fall of 1.16 m lasts about 0.49 s, in
    // which that speed would carry it more than a meter sideways.
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.0375f, 0.01f);
    // Forty steps leave time to come to rest after landing, and lying on the ground must not count
    // as further hits.
    EXPECT_EQ(groundLog->Count("hit Ball"), 1);
}
