#include "game/match/director/IRallyStartHold.h"

#include <gtest/gtest.h>

#include <memory>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
using testing_support::RunFrames;

struct SwitchedHold : IRallyStartHold {
    bool holding = false;
    bool HoldRallyStart() const override { return holding; }
};

// A rally's end waits, after its pause and banners, for as long as the hold says, and then
// resolves as it would have: score, serve and the ball for the server once.
TEST(RallyStartHold, TheRallysOutcomeWaitsForTheHoldAndThenResolvesOnce) {
    engine::Engine engine;
    engine::LogCapture log;
    MatchScene scene(GameType::Singles);
    RunFrames(engine, 1);
    scene.director->TwoBounceRuleEnd();
    SwitchedHold hold;
    scene.director->rallyStartHold = &hold;
    FakeBall& ball = *scene.setup()->ball;
    const std::size_t handedBefore = ball.handedTo.size();

    hold.holding = true;
    scene.director->BallMissedByTeam(TeamType::Team_A);  // A serves and wins the rally
    RunFrames(engine, 60 * 60);
    EXPECT_EQ(scene.rules->Team_A_Score, 0) << "held: nothing is resolved";
    EXPECT_EQ(ball.handedTo.size(), handedBefore);
    EXPECT_TRUE(scene.director->RallyEndPending());

    hold.holding = false;
    RunFrames(engine, 2);
    EXPECT_EQ(scene.rules->Team_A_Score, 1);
    EXPECT_EQ(ball.handedTo.size(), handedBefore + 1);
    EXPECT_FALSE(scene.director->RallyEndPending());
    RunFrames(engine, 60);
    EXPECT_EQ(scene.rules->Team_A_Score, 1) << "once";
}

}  // namespace
