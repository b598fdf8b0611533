/*
 * Checks the serve animation's effect on the ball, first by feeding state times by hand and then
 * by playing the real animation through frames. It also checks that the end-of-rally animations
 * hide the player's controls for a while. Ball hits are read from an event log created just before
 * the action.
 */
#include <gmock/gmock.h>

#include "game/match/behaviours/ServeAnimationState.h"
#include "tests/unit/game/gameplay/ball/MatchEventLog.h"
#include "tests/unit/game/gameplay/players/support/MatchStage.h"

namespace {

using Stage = MatchStage;

TEST_F(Stage, TheServeReleasesPastATenthAndStrikesOncePastAFifteenthOfTheState) {
    HandBallToServer(player);
    ASSERT_NE(ball->transform().parent(), nullptr);
    player->SetIsServing(false);  // the serve request clears it before the state plays
    ServeAnimationState serve;
    engine::Animator& animator = *AnimatorOf(player);
    engine::AnimatorStateInfo state;
    serve.OnStateEnter(animator, state);
    MatchEventLog log;
    struct Step {
        float time;
        bool released;
        size_t strikes;
    };
    // The limits are strict: exactly 0.1 does not release the ball and exactly 0.15 does not
    // strike it. Times of 1.0 and 3.5 show that a state that runs on does not strike again.
    for (Step step : {Step{0.05f, false, 0}, Step{0.1f, false, 0}, Step{0.11f, true, 0}, Step{0.15f, true, 0},
                      Step{0.151f, true, 1}, Step{0.6f, true, 1}, Step{1.0f, true, 1}, Step{3.5f, true, 1}}) {
        state.normalizedTime = step.time;
        serve.OnStateUpdate(animator, state);
        EXPECT_EQ(ball->transform().parent() == nullptr, step.released) << step.time;
        EXPECT_EQ(log.lines.size(), step.strikes) << step.time;
    }
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam A"));
    EXPECT_TRUE(ball->GetIsPlaying());

    serve.OnStateEnter(animator, state);  // a new entry arms it again
    // 0.2 is past both limits, so one update is enough for the second strike.
    state.normalizedTime = 0.2f;
    serve.OnStateUpdate(animator, state);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(Stage, TheServeAnimationServesTheHeldBallOnce) {
    HandBallToServer(player);
    MatchEventLog log;
    player->ShotForDoubleJoystick_Call();
    Frames(200);  // the whole serve state and back to running
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam A"));
    EXPECT_EQ(ball->transform().parent(), nullptr);
    // The bounce target lies ahead of the server in z, so the ball was sent up the court.
    EXPECT_GT(ball->GetBallBounceTarget().z, player->GetPosition().z);
}

TEST_F(Stage, CelebrationAndDisappointmentHideTheLocalControlsWhileTheyPlay) {
    PlayerController* bot = MakePlayer(TeamType::Team_B, {30.0f, 0.0f, 15.0f});
    Frames(1);
    for (HubEvent<TeamType>* ending : {&EventManager::onBallMissed, &EventManager::onBallOutSide}) {
        ending->Raise(TeamType::Team_B);  // the bot celebrates, then is disappointed
        Frames(20);
        EXPECT_FALSE(controls->gameObject().activeSelf()) << ending->name();
        // The controls must be back by frame 240, which also lets the second ending start with
        // them shown.
        Frames(220);
        EXPECT_TRUE(controls->gameObject().activeSelf()) << ending->name();
    }
    EXPECT_TRUE(bot->IsInitialized());
}

}  // namespace
