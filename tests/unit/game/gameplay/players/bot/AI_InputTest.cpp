/*
 * Steps the computer opponent through serving, walking and returning, with one frame for each
 * physics step so that waits can be counted in steps. MakeBot creates a Team_B player, gives it a
 * home and a ball and adds the AI; a test then either hands over the ball for a serve or calls
 * Incoming to fake a shot by Team_A. Results are read from the bot's position, its shot window and
 * the offset of its reticle.
 */
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "game/gameplay/players/bot/AI_Input.h"
#include "tests/unit/game/gameplay/ball/MatchEventLog.h"
#include "tests/unit/game/gameplay/players/support/MatchStage.h"

namespace {

class BotTest : public MatchStage {
protected:
    BotTest() {
        centre = engine::GameObject::Create("CourtCentre");
        centre->transform().SetPosition({AimPrecision::RestingX, 0.0f, 8.0f});
        home = engine::GameObject::Create("BotHome");
    }
    AI_Input* MakeBot(float x) {
        bot = MakePlayer(TeamType::Team_B, {x, 0.0f, 15.0f});
        bot->SetBallReference(ball);
        // Home is where the bot already stands, so it has no reason to walk while the ball is dead
        // unless a test moves the home.
        home->transform().SetPosition(bot->GetPosition());
        ai = bot->gameObject().AddComponent<AI_Input>();
        ai->maxServingCoolDownTime = 0.5f;
        ai->playerCenterPosition = &home->transform();
        ai->SetBallReference(ball);
        Steps(1);
        ai->centerPointer = &centre->transform();
        return ai;
    }
    // One physics step per frame.
    void Steps(int n) { testing_support::RunFrames(engine, n, 0.02 / 0.75); }
    glm::vec3 AimOffset() const { return AimOf(bot)->GetPosition() - AimOf(bot)->RestingPoint(); }
    // Describes a flight by its state alone: no velocity is given, and the landing point is set by
    // hand and not predicted.
    void Incoming(glm::vec3 landing) {
        ball->SetPosition({30.0f, 1.0f, 3.0f});
        ball->SetIsPlaying(true);
        ball->SetHitByPlayer(TeamType::Team_A);
        ball->SetBallBounceTarget(landing);
    }

    engine::GameObject* centre = nullptr;
    engine::GameObject* home = nullptr;
    PlayerController* bot = nullptr;
    AI_Input* ai = nullptr;
};

TEST_F(BotTest, ServesOnceAfterItsCoolDownWithOneAimStepAcrossTheCourt) {
    MakeBot(31.0f);
    EXPECT_EQ(ai->CheckPlayerPosition(), 1);
    HandBallToServer(bot);
    MatchEventLog log;
    // A frame of 0.02 / 0.75 s at a time scale of 0.75 is 0.02 game seconds. After 23 steps 0.46 s
    // have passed, short of the 0.5 s cool-down; after 26 it is 0.52 s.
    Steps(23);
    EXPECT_TRUE(bot->IsServing());
    EXPECT_EQ(AimOffset(), glm::vec3(0.0f));
    Steps(3);
    EXPECT_FALSE(bot->IsServing());
    EXPECT_EQ(ai->currentCoolDownTime, 0.0f);
    // Team B's reticle mirrors: the push towards +1 sends it to the low-x side.
    EXPECT_NEAR(AimOffset().x, -AimOf(bot)->speed, 1e-5f);
    // The lock after the single push is why the offset stays at one step of the reticle's speed.
    EXPECT_TRUE(AimOf(bot)->GetSetLockOnPosition());
    Steps(150);
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam B"));
}

TEST_F(BotTest, OnTheCentreLineItServesWithoutASidewaysPush) {
    MakeBot(AimPrecision::RestingX);
    EXPECT_EQ(ai->CheckPlayerPosition(), 0);
    HandBallToServer(bot);
    Steps(30);
    EXPECT_FALSE(bot->IsServing());
    // The bot has served, yet the reticle never left its resting point.
    EXPECT_EQ(AimOffset(), glm::vec3(0.0f));
}

TEST_F(BotTest, WalksHomeWhileTheBallIsDead) {
    MakeBot(31.0f);
    home->transform().SetPosition({30.0f, 0.0f, 14.0f});
    Steps(60);
    // At 6 units a second one step covers 0.12, so 0.13 leaves room for a single step beyond the
    // stop distance.
    EXPECT_LE(glm::distance(bot->GetPosition(), home->transform().position()), ai->stopDistance + 0.13f);
}

TEST_F(BotTest, WalksBehindTheLandingPointThenStopsAndOpensTheWindow) {
    MakeBot(31.0f);
    const glm::vec3 landing(30.0f, 0.0f, 13.0f);
    Incoming(landing);
    Steps(3);
    EXPECT_FALSE(bot->ShotWindowOpen());
    EXPECT_NE(AnimatorOf(bot)->GetFloat("RightLeft"), 0.0f);
    Steps(60);
    // Team_B plays towards -z, so behind the landing point means a larger z here.
    EXPECT_LE(glm::distance(bot->GetPosition(), landing + glm::vec3(0, 0, AI_Input::GoalBehindLanding)), ai->stopDistance);
    EXPECT_TRUE(bot->ShotWindowOpen());
    EXPECT_EQ(AnimatorOf(bot)->GetFloat("RightLeft"), 0.0f);
    EXPECT_EQ(AnimatorOf(bot)->GetFloat("ForwardBackward"), 0.0f);
}

TEST_F(BotTest, DuringTheTwoBounceRuleItOnlyMovesSideways) {
    MakeBot(32.0f);
    bot->SetIsRestrictMovement(true);
    Incoming({30.6f, 0.0f, 12.0f});  // still on the bot's side of the centre line
    Steps(60);
    // Compared exactly: under the restriction the forward part is dropped altogether, although the
    // landing point is 3 nearer the net. The bot then only has to come close enough in x to open
    // its window.
    EXPECT_EQ(bot->GetPosition().z, 15.0f);
    EXPECT_LT(glm::abs(bot->GetPosition().x - 30.6f), ai->stopDistanceIn_X);
    EXPECT_TRUE(bot->ShotWindowOpen());
    // One aim step towards the point half-way out on its side, then the reticle is locked.
    EXPECT_NEAR(AimOffset().x, -AimOf(bot)->speed, 1e-5f);
}

TEST_F(BotTest, AfterItsOwnTeamsHitItNeitherMovesNorAims) {
    MakeBot(31.0f);
    Incoming({30.0f, 0.0f, 12.0f});
    // Overrides the Team_A hit that Incoming recorded.
    ball->SetHitByPlayer(TeamType::Team_B);
    const glm::vec3 start = bot->GetPosition();
    Steps(30);
    EXPECT_EQ(bot->GetPosition(), start);
    EXPECT_EQ(AimOffset(), glm::vec3(0.0f));
    EXPECT_FALSE(bot->ShotWindowOpen());
}

// The ball comes a few steps after the bot; only a bot left without one complains, once.
TEST_F(BotTest, WithoutABallItWaitsAndComplainsOnceWhenNoneComes) {
    MakeBot(31.0f);
    ai->Ball_Ref = nullptr;
    HandBallToServer(bot);
    engine::LogCapture capture;
    auto complaints = [&] {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matching log lines.
        for (const std::string& line : capture.Lines()) n += line.find("ball reference is not set") != std::string::npos;
        return n;
    };
    Steps(90);  // 1.8 s of physics time
    EXPECT_EQ(complaints(), 0);
    // 110 steps are 2.2 s, so the complaint falls between 1.8 s and 2.2 s of waiting.
    Steps(20);
    EXPECT_EQ(complaints(), 1);
    Steps(200);
    EXPECT_EQ(complaints(), 1) << "told once, not on every step";
    EXPECT_TRUE(bot->IsServing()) << "without a ball the bot does nothing else";

    // A ball that comes in time brings no complaint; losing it again starts a new wait.
    ai->SetBallReference(ball);
    // One step with a ball is enough to restart the wait; the next 90 steps then count from zero
    // and stay below the limit.
    Steps(1);
    ai->Ball_Ref = nullptr;
    capture.Clear();
    Steps(90);
    EXPECT_EQ(complaints(), 0);
}

}  // namespace
