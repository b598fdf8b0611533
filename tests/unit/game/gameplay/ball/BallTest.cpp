/*
 * Tests a ball's flight and the way a rally ends. The arc tests check launch velocities as plain
 * arithmetic, while the fixture tests drive a built ball by direct calls and compare the match
 * events it raises, in order, with an expected list. One test then lets real physics contacts
 * produce the same events. The last steps the physics world and the ball's own flight calculation
 * side by side and expects them to agree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/vocabulary/DetectTrigger.h"
#include "game/gameplay/ball/Ball.h"
#include "game/gameplay/ball/BallBuilder.h"
#include "game/gameplay/ball/BallMidWayDetector.h"
#include "tests/unit/game/gameplay/ball/MatchEventLog.h"

using testing::ElementsAre;

namespace {

struct BallFixture : testing::Test {
    engine::Engine engine;
    Ball* ball = nullptr;

    BallFixture() {
        BallBuilder::Settings settings;
        // The rally test looks for the ball's log lines, so logging is switched on for the whole
        // fixture.
        settings.showLogMessages = true;
        ball = BallBuilder::Build(settings);
        testing_support::RunFrames(engine, 1);
    }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(BallArc, AShotFromOneMetreToTenMetresAway) {
    glm::vec3 v = Ball::InitialVelocity({0, 1, 0}, {0, 0, 10}, Ball::ShotArcHeight, Ball::ShotGravity);
    // The numbers fit an arc that tops out 2 m above the launch under a gravity of about 9.8:
    // sqrt(2 * 9.8 * 2) = 6.26 upwards. Rising takes 0.64 s and falling 3 m to the ground 0.78 s,
    // so 10 m in 1.42 s is 7.04 forwards.
    ExpectNear(v, {0, 6.26f, 7.04f}, 0.01f);
    // The factor scales the whole vector by about 1.45, so direction is kept but the shot flies
    // past the arc's target.
    ExpectNear(Ball::ShotSpeedFactor * v, {0, 9.08f, 10.2f}, 0.02f);
}

TEST(BallArc, ATargetAboveTheTopOfTheArcGivesAFiniteLaunch) {
    // A target above the arc's top makes the height left to fall negative, and its square root
    // would be NaN. Only a finite result is required, not a hit.
    glm::vec3 v = Ball::InitialVelocity({0, 0, 0}, {0, 5, 4}, Ball::ShotArcHeight, Ball::ShotGravity);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(BallFixture, ShotLaunchesFasterThanTheArcAndPredictsTheLanding) {
    ball->SetPosition({0, 1, 0});
    // Starts from one bounce so that the reset to 0 by the shot can be seen.
    ball->SetBounceCount(1);
    MatchEventLog log;
    ball->NormalShot({0, 0, 10}, 30.0f, TeamType::Team_B, true);
    EXPECT_THAT(log.lines, ElementsAre("ballHitByTeam B"));
    EXPECT_TRUE(ball->IsHitByPlayer(TeamType::Team_B));
    EXPECT_EQ(ball->BounceCount(), 0);
    ExpectNear(ball->GetVelocity(), {0, 9.08f, 10.2f}, 0.02f);
    // Free flight from (0, 1, 0) at the launch velocity under the world's gravity.
    float g = -engine::Physics::gravity().y, vy = ball->GetVelocity().y;
    // The later root of 1 + vy * t - g * t * t / 2 = 0; the 1 is the starting height, which is why
    // 2 * g has no other factor. With g at 9.81 this is (9.08 + 10.10) / 9.81 = 1.96 s.
    float t = (vy + std::sqrt(vy * vy + 2 * g)) / g;
    ExpectNear(ball->GetBallBounceTarget(), {0, 0, ball->GetVelocity().z * t}, 1e-3f);
}

TEST_F(BallFixture, BouncePointIsZeroWhenTheGroundIsNeverReached) {
    // A non-zero target is planted first, so the zero at the end must come from the calculation.
    ball->SetBallBounceTarget({5, 0, 5});
    ball->SetPosition({3, -2, 4});
    ball->SetVelocity({1, 0, 1});
    ball->CalculateBouncePoint();  // below the ground plane and too slow to rise to it
    EXPECT_EQ(ball->GetBallBounceTarget(), glm::vec3(0.0f));
}

TEST_F(BallFixture, RallyEndings) {
    struct Case {
        const char* name;
        int bouncesBefore;
        std::vector<std::string> touches;  // "T:tag" for a volume, "C:tag" for a contact
        std::vector<std::string> events;
        // Null when the case expects no log line.
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {"out without a bounce", 0, {"T:Out"}, {"onBallOutSide A"}, "On ball outside lastTeamWhoHitTheBall: Team_A"},
        {"out after a bounce", 1, {"T:Out"}, {"onBallMissed A"}, "On ball missed lastTeamWhoHitTheBall: Team_A"},
        {"net", 0, {"C:Net"}, {"resetPlayer", "onBallMissed A"}, "On ball missed lastTeamWhoHitTheBall: Team_A"},
        {"wall", 1, {"C:Wall"}, {"resetPlayer", "onBallMissed A"}, "On ball missed lastTeamWhoHitTheBall: Team_A"},
        {"two bounces, third not counted",
         0,
         {"C:Ground", "C:Ground", "C:Ground"},
         {"onCheckTwoBounceRule", "onCheckTwoBounceRule", "resetPlayer", "onBallMissed A"},
         "On ball missed two bounces detected lastTeamWhoHitTheBall: Team_A"},
        {"other tags", 0, {"C:Player", "T:KitchenArea", "T:Shot"}, {}, nullptr},
        {"only the first ending counts", 0, {"C:Net", "T:Out", "C:Ground"}, {"resetPlayer", "onBallMissed A"},
         "On ball missed lastTeamWhoHitTheBall: Team_A"},
    };
    for (const Case& c : cases) {
        // One ball serves all the cases, so play, last team and bounce count are set anew each
        // time. This comes before the log and capture are made, which keeps the previous case out
        // of their results.
        ball->SetIsPlaying(true);
        ball->SetLastTeamWhoHitTheBall(TeamType::Team_A);
        ball->SetBounceCount(c.bouncesBefore);
        engine::LogCapture capture;
        MatchEventLog log;
        for (const std::string& touch : c.touches) {
            // The tag starts after the two-character prefix: "T:Out" becomes a trigger with "Out".
            if (touch[0] == 'T') ball->TriggerEnter(touch.substr(2));
            else ball->CollisionEnter(touch.substr(2));
        }
        // Compares the whole list, so an extra, absent or reordered event fails. In the
        // three-bounce case the second bounce ends play, and the third adds nothing.
        EXPECT_EQ(log.lines, c.events) << c.name;
        if (c.logLine) {
            EXPECT_TRUE(capture.Contains(c.logLine)) << c.name;
        }
        // In these cases any event means the rally is over; touches that raise none must leave the
        // ball in play.
        EXPECT_EQ(ball->GetIsPlaying(), c.events.empty()) << c.name;
    }
}

TEST_F(BallFixture, NothingIsRaisedWhileNotPlaying) {
    ball->SetIsPlaying(false);
    MatchEventLog log;
    // Each tag is tried both as a volume and as a contact, so neither route may skip the check for
    // play.
    for (const char* tag : {"Out", "Net", "Wall", "Ground"}) {
        ball->TriggerEnter(tag);
        ball->CollisionEnter(tag);
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(ball->BounceCount(), 0);
}

TEST_F(BallFixture, InitializeAnnouncesTheBallAtRestOnItsStartPoint) {
    IBall* announced = nullptr;
    auto id = EventManager::onBallInstantiated.Add([&](IBall* b) { announced = b; });
    ball->initialPosition = {30, 1, 5};
    // Gives the ball some speed, so that being at rest afterwards shows InitializeBall stopped it.
    ball->SetVelocity({3, 3, 3});
    ball->InitializeBall();
    // The handler holds a reference to a local variable, so it must be removed before the test
    // returns.
    EventManager::onBallInstantiated.Remove(id);
    EXPECT_EQ(announced, ball);
    EXPECT_EQ(ball->GetPosition(), glm::vec3(30, 1, 5));
    EXPECT_EQ(ball->GetVelocity(), glm::vec3(0.0f));
}

// The whole path: physics contacts through the relays on the ball's object.
TEST_F(BallFixture, ADroppedBallBouncesOnTheGroundAndIsMissedOnTheSecondBounce) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetTag("Ground");
    // The box is 1 thick and centred at -0.5, which puts its top at height 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    engine::GameObject* middle = engine::GameObject::Create("MidWay");
    middle->transform().SetPosition({0, 0.6f, 3});
    auto* volume = middle->AddComponent<engine::BoxCollider>();
    // Spans z from 2.75 to 3.25, between the ball's start at 0 and the shot's target at 4, and is
    // tall enough that the ball cannot pass over it. Being a trigger, it reports the ball without
    // stopping it.
    volume->SetSize({10, 20, 0.5f});
    volume->SetIsTrigger(true);
    middle->AddComponent<DetectTrigger>();
    middle->AddComponent<BallMidWayDetector>();
    testing_support::RunFrames(engine, 1);

    ball->SetPosition({0, 0.2f, 0});
    // Must come before the wait below, whose condition is that play has ended.
    ball->SetIsPlaying(true);
    MatchEventLog log;
    ball->NormalShot({0, 0, 4}, 10, TeamType::Team_B, false);
    testing_support::RunUntil(engine, [&] { return !ball->GetIsPlaying(); }, 60 * 10);
    // The ball crosses the middle before it lands. Each of the two bounces raises its own check,
    // and the second also ends the rally against Team B, who hit last.
    EXPECT_THAT(log.lines, ElementsAre("ballHitByTeam B", "onBallMidWayDetected", "onCheckTwoBounceRule",
                                       "onCheckTwoBounceRule", "resetPlayer", "onBallMissed B"));
}

}  // namespace

namespace {

// A launch record caught up by whole steps must put the ball where the physics would have
// taken it in those steps: every online client flies the ball on from there.
TEST(BallFlightCatchUp, StepsLikeThePhysics) {
    engine::Engine engine;
    BallBuilder::Settings settings;
    // With drag, speed changes at each step, so the order of the updates within a step affects the
    // result.
    settings.drag = 0.4f;
    Ball* ball = BallBuilder::Build(settings);
    testing_support::RunFrames(engine, 1);
    const glm::vec3 from{0.0f, 20.0f, 0.0f}, velocity{3.0f, 9.0f, 7.0f};
    ball->SetPosition(from);
    ball->SetVelocity(velocity);
    const int steps = 40;
    // Steps the world directly instead of running frames, so exactly 40 fixed steps are taken, the
    // same count that is handed to Advance.
    for (int i = 0; i < steps; ++i) engine::PhysicsWorld::Instance().Step(engine::Time::fixedDeltaTime());
    glm::vec3 p = from, v = velocity;
    // Advance updates both p and v in place, starting from the values the physics started from.
    ball->Flight().Advance(p, v, steps);
    ExpectNear(p, ball->GetPosition(), 1e-4f);
    ExpectNear(v, ball->GetVelocity(), 1e-4f);
}

}  // namespace
