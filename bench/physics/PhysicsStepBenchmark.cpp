// Cost of one physics step with the bodies of a doubles match: court, net, walls, "Out"
// volumes, kitchens, the mid-way volume, the ball and four players with body, shot and
// feet volumes. Target: under 50 microseconds per step on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Makes a box that serves as both name and tag holder for one part of the court. The position is
// relative to the parent, so a volume given a player's transform moves along with that player.
// Returning the object lets the caller adjust it further, as the ground does for its bounce.
GameObject* Volume(const std::string& tag, const glm::vec3& position, const glm::vec3& size, bool trigger,
                   Transform* parent = nullptr) {
    auto* o = GameObject::Create(tag, parent);
    o->SetTag(tag);
    o->transform().SetLocalPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

// The scene both benchmarks step. The engine is declared first, so it exists before the
// constructor body creates any objects and is destroyed after the other members.
struct Match {
    Engine engine;
    GameObject* ball = nullptr;
    std::vector<GameObject*> players;

    Match() {
        // Half sizes, with the court centred on the origin. The ground becomes 14.1 by 21.4, and
        // its centre at -0.5 with a height of 1 puts its top at y = 0.
        const float halfWidth = 3.05f, halfLength = 6.7f;
        Volume("Ground", {0, -0.5f, 0}, {2 * halfWidth + 8, 1, 2 * halfLength + 8}, false)
            ->GetComponent<BoxCollider>()
            ->SetBounciness(0.75f);
        Volume("Net", {0, 0.45f, 0}, {2 * halfWidth + 0.6f, 0.9f, 0.05f}, false);
        // The walls stand on the ground's edges, at z = ±10.7 and x = ±7.05.
        Volume("Wall", {0, 2, -halfLength - 4}, {2 * halfWidth + 8, 4, 0.2f}, false);
        Volume("Wall", {0, 2, halfLength + 4}, {2 * halfWidth + 8, 4, 0.2f}, false);
        Volume("Wall", {-halfWidth - 4, 2, 0}, {0.2f, 4, 2 * halfLength + 8}, false);
        Volume("Wall", {halfWidth + 4, 2, 0}, {0.2f, 4, 2 * halfLength + 8}, false);
        // Triggers, so the ball is detected but not stopped. This one spans z from -10.45 to
        // -6.95, leaving 0.25 free to the baseline at -6.7 and to the wall's centre.
        Volume("Out", {0, 0.25f, -halfLength - 2}, {2 * halfWidth + 7, 0.5f, 3.5f}, true);
        Volume("Out", {0, 0.25f, halfLength + 2}, {2 * halfWidth + 7, 0.5f, 3.5f}, true);
        Volume("Out", {-halfWidth - 2, 0.25f, 0}, {3.5f, 0.5f, 2 * halfLength}, true);
        Volume("Out", {halfWidth + 2, 0.25f, 0}, {3.5f, 0.5f, 2 * halfLength}, true);
        Volume("KitchenArea", {0, 0.05f, -1.07f}, {2 * halfWidth, 0.1f, 2.13f}, true);
        Volume("KitchenArea", {0, 0.05f, 1.07f}, {2 * halfWidth, 0.1f, 2.13f}, true);
        Volume("MidWay", {0, 1.5f, 0}, {2 * halfWidth + 2, 3, 0.3f}, true);

        for (int i = 0; i < 4; ++i) {
            auto* player = GameObject::Create("Player");
            player->SetTag("Player");
            // The parity of i picks the side and its half picks the end: player 2 starts at x =
            // -1.5, z = 5.
            player->transform().SetPosition({i % 2 ? 1.5f : -1.5f, 0, i < 2 ? -5.0f : 5.0f});
            // Kinematic, because MovePlayers sets the positions and the simulation must not push
            // the players about.
            player->AddComponent<Rigidbody>()->SetIsKinematic(true);
            auto* capsule = player->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0});
            // Children of the player, so each move in MovePlayers shifts three colliders per
            // player.
            Volume("ShotWindow", {0, 1.0f, 0.6f}, {2.0f, 2.0f, 1.2f}, true, &player->transform());
            Volume("PlayerFeet", {0, 0.05f, 0}, {0.4f, 0.1f, 0.4f}, true, &player->transform());
            players.push_back(player);
        }

        ball = GameObject::Create("Ball");
        ball->SetTag("Ball");
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->SetRadius(0.0375f);
        sphere->SetBounciness(0.75f);
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetMass(0.026f);
        // At 30 m/s a step of 0.02 s covers 0.6 m, twelve times the net's thickness of 0.05;
        // checking end positions alone could miss the net.
        body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    }

    // Reuses the one ball for each shot. It is moved while inactive and gets its velocity after it
    // is active again, which replaces what was left of the previous shot.
    void Launch(const glm::vec3& from, const glm::vec3& velocity) {
        ball->SetActive(false);
        ball->transform().SetPosition(from);
        ball->SetActive(true);
        ball->GetComponent<Rigidbody>()->SetVelocity(velocity);
    }

    // Sways each player by up to 1 m around a fixed x, so positions never drift however many steps
    // run. The index shifts the phase: at step 0 player 1 stands at 1.5 + sin(1), about 2.34.
    void MovePlayers(int step) {
        for (size_t i = 0; i < players.size(); ++i) {
            float phase = static_cast<float>(step) * 0.02f + static_cast<float>(i);
            glm::vec3 p = players[i]->transform().position();
            p.x = (i % 2 ? 1.5f : -1.5f) + std::sin(phase);
            players[i]->transform().SetPosition(p);
        }
    }
};

// A rally: shots of about 14 m/s from one baseline to the other, bouncing once.
void BM_PhysicsStepDuringARally(benchmark::State& state) {
    Match match;
    PhysicsWorld& world = PhysicsWorld::Instance();
    int step = 0;
    for (auto _ : state) {
        // A new shot every 100 steps, or 2 simulated seconds, with the direction alternating: step
        // 0 goes towards +z, step 100 back. Launching and moving the players are inside the timed
        // loop and count towards the result.
        if (step % 100 == 0) {
            bool towardsB = (step / 100) % 2 == 0;
            match.Launch({0, 1, towardsB ? -5.5f : 5.5f}, {0.5f, 9.0f, towardsB ? 10.2f : -10.2f});
        }
        match.MovePlayers(step);
        world.Step(0.02f);
        ++step;
    }
    state.counters["bodies"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_PhysicsStepDuringARally)->Unit(benchmark::kMicrosecond);

// The worst case: a 30 m/s ball driven into the net, split into the most sub-steps.
void BM_PhysicsStepFastBallAtTheNet(benchmark::State& state) {
    Match match;
    PhysicsWorld& world = PhysicsWorld::Instance();
    int step = 0;
    for (auto _ : state) {
        // Starts 0.7 m before the net and below its top of 0.9. The first step brings the ball to
        // about z = -0.1 and the second into the net; relaunching every 10 steps keeps such hits
        // frequent.
        if (step % 10 == 0) match.Launch({0, 0.5f, -0.7f}, {0, 0, 30});
        match.MovePlayers(step);
        world.Step(0.02f);
        ++step;
    }
}
BENCHMARK(BM_PhysicsStepFastBallAtTheNet)->Unit(benchmark::kMicrosecond);

}  // namespace
