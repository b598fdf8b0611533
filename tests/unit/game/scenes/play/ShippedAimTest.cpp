#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/ball/Ball.h"
#include "game/gameplay/ball/BallBuilder.h"
#include "game/gameplay/ball/BallFlight.h"
#include "game/scenes/play/PlaySceneData.h"

namespace {

// With the shipped court values, the reticle is where the ball comes down, wherever on the
// opponents' half it is put and from whatever height the ball is struck.
TEST(ShippedAimTest, ShotsComeDownWhereTheReticleIsAllOverTheOpponentsHalf) {
    const PlaySceneData data = PlaySceneData::BuiltIn();
    engine::Engine engine;
    const glm::vec3 gravityBefore = engine::Physics::gravity();
    engine::Physics::SetGravity(data.gravity);
    BallBuilder::Settings s;
    s.radius = data.ball.radius;
    s.drag = data.ball.drag;
    Ball* ball = BallBuilder::Build(s);

    const float serverZ = data.positions.at("Team_A_Server_Position")[0].z;
    const glm::vec3 rest{data.court.centerLineX, 0.02f, serverZ + data.aim.restDistanceAhead};
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (float h : {-1.0f, 0.0f, 1.0f}) {
        for (float v : {-1.0f, 0.0f, 1.0f}) {
            const glm::vec3 target = rest + glm::vec3(h * data.aim.maxX, 0.0f, v * data.aim.maxZ);
            minX = std::min(minX, target.x), maxX = std::max(maxX, target.x);
            minZ = std::min(minZ, target.z), maxZ = std::max(maxZ, target.z);
            for (const glm::vec3 from : {glm::vec3(31.6f, 1.0f, 10.1f), glm::vec3(28.5f, 0.3f, 12.0f),
                                         glm::vec3(30.0f, 2.1f, 15.5f)}) {
                const glm::vec3 landing = ball->PredictShotLanding(from, target);
                EXPECT_LT(glm::distance(glm::vec2(landing.x, landing.z), glm::vec2(target.x, target.z)), 0.15f)
                    << "aim (" << h << ", " << v << ") from z " << from.z;
            }
        }
    }
    // The reach takes in both sidelines and the baseline, and never the own side of the net.
    EXPECT_LE(minX, data.court.leftX());
    EXPECT_GE(maxX, data.court.rightX());
    EXPECT_GT(minZ, data.court.netZ);
    EXPECT_LT(minZ, data.court.netZ + 0.5f);
    EXPECT_GE(maxZ, data.court.teamBBaselineZ);
    EXPECT_LT(maxZ, data.court.teamBBaselineZ + 0.5f);
    engine::Physics::SetGravity(gravityBefore);
}

TEST(ShippedAimTest, TheFlightWithoutDragComesDownWhereTheParabolaDoes) {
    BallFlight flight;
    flight.gravity = {0.0f, -10.0f, 0.0f};
    flight.step = 0.005f;
    // From 1 m up at 5 m/s up and 4 m/s along: down at y = 0 after t = (5 + sqrt(45)) / 10.
    const float t = (5.0f + std::sqrt(45.0f)) / 10.0f;
    const glm::vec3 landing = flight.FirstGroundContact({0.0f, 1.0f, 0.0f}, {0.0f, 5.0f, 4.0f});
    EXPECT_NEAR(landing.z, 4.0f * t, 0.05f);
    EXPECT_EQ(landing.y, 0.0f);
    // Drag shortens it.
    flight.drag = 0.5f;
    EXPECT_LT(flight.FirstGroundContact({0.0f, 1.0f, 0.0f}, {0.0f, 5.0f, 4.0f}).z, landing.z - 0.3f);
}

}  // namespace
