/*
 * Runs the local player's autopilot through whole frames and judges it by its effects: events
 * raised, reticle, position and shot window. The fixture adds the autopilot to the object that
 * holds the controls and answers the hub's query for the court centre. Tests then set up a serve
 * or an incoming ball and let the frames do the rest.
 */
#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.h"
#include "game/gameplay/players/autopilot/LocalPlayerAutopilot.h"
#include "tests/unit/game/gameplay/ball/MatchEventLog.h"
#include "tests/unit/game/gameplay/players/support/MatchStage.h"

namespace {

struct CourtCentre : engine::Component {
    engine::Transform* Point() { return &transform(); }
};

class AutopilotTest : public MatchStage {
protected:
    AutopilotTest() {
        auto* centreObject = engine::GameObject::Create("CourtCentre");
        centreObject->transform().SetPosition({AimPrecision::RestingX, 0.0f, 8.0f});
        centre = centreObject->AddComponent<CourtCentre>();
        EventManager::GetCourtCenterTransform.Add(centre, &CourtCentre::Point);
        autopilot = controls->gameObject().AddComponent<LocalPlayerAutopilot>();
        autopilot->SetBallReference(ball);
    }
    // The hub is shared between tests while the centre object belongs to this one. This body runs
    // before the base class is torn down, so the component is still there to be unregistered.
    ~AutopilotTest() override { EventManager::GetCourtCenterTransform.Remove(centre, &CourtCentre::Point); }

    CourtCentre* centre = nullptr;
    LocalPlayerAutopilot* autopilot = nullptr;
};

TEST_F(AutopilotTest, ServesAcrossTheCourtThroughTheAimStick) {
    HandBallToServer(player);
    MatchEventLog log;
    Frames(300);
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam A"));
    Frames(300);  // nothing more until it serves again
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(player->IsServing());
    // The server stands left of the centre line, so the reticle went to the right.
    EXPECT_GT(AimOf(player)->GetPosition().x, AimOf(player)->RestingPoint().x + 1.0f);
    EXPECT_GT(ball->GetBallBounceTarget().x, AimPrecision::RestingX);
}

TEST_F(AutopilotTest, ServesTheFirstBallOfAMatchThatStillCountsAsInPlay) {
    player->SetIsServing(true);
    ball->SetIsPlaying(true);  // a new ball is in play until its first serve
    MatchEventLog log;
    Frames(300);
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam A"));
}

TEST_F(AutopilotTest, WaitsBehindTheLandingPointWithTheWindowOpen) {
    ball->SetPosition({30.0f, 1.0f, 12.0f});
    ball->SetIsPlaying(true);
    // The shot window does not open after a hit by the player's own team, so the ball has to come
    // from Team_B.
    ball->SetHitByPlayer(TeamType::Team_B);
    const glm::vec3 landing(31.0f, 0.0f, 6.0f);
    ball->SetBallBounceTarget(landing);
    Frames(10);
    EXPECT_GT(AnimatorOf(player)->GetFloat("RightLeft"), 0.0f);  // walking, through the movement stick
    EXPECT_FALSE(player->ShotWindowOpen());
    Frames(150);
    // Team_A plays towards +z, so behind the landing point means a smaller z.
    const glm::vec3 goal = landing - glm::vec3(0, 0, autopilot->goalBehindLanding);
    EXPECT_LE(glm::distance(player->GetPosition(), goal), autopilot->stopDistance + 0.1f);
    EXPECT_TRUE(player->ShotWindowOpen());
    EXPECT_TRUE(AimOf(player)->GetSetLockOnPosition());
}

TEST_F(AutopilotTest, ReturnsARealBall) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->transform().SetPosition({30.0f, -0.5f, 8.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({30.0f, 1.0f, 40.0f});
    Frames(1);
    ball->SetPosition({30.2f, 1.0f, 16.0f});
    ball->SetIsPlaying(true);
    // Created before the shot, so the log already holds "ballHitByTeam B" when the condition below
    // first calls back() on it.
    MatchEventLog log;
    ball->NormalShot({30.6f, 0.0f, 10.0f}, 10.0f, TeamType::Team_B, false);
    // Stops at the return or when the rally ends, and after 600 frames at the latest.
    testing_support::RunUntil(engine, [&] { return log.lines.back() == "ballHitByTeam A" || !ball->GetIsPlaying(); }, 600);
    // A single rule check between the two hits shows that the ball was taken after its first
    // bounce.
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam B", "onCheckTwoBounceRule", "ballHitByTeam A"));
}

}  // namespace
