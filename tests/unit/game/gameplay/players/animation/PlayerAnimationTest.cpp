/*
 * Checks that the animation driver turns game state into animator parameters. Ready_Anim compares
 * the ball's predicted landing point with the player's facing and stores a side; HitBall later
 * fires the trigger of that stored side and starts a timed reset of the stance. The stored side
 * outlives the reset, so the order of calls matters in these tests.
 */
#include "tests/unit/game/gameplay/players/support/PlayerFixture.h"

namespace {

using AnimationTest = PlayerFixture;

TEST_F(AnimationTest, ReadyStanceTurnsToTheSideOfTheLandingPoint) {
    PlayerAnimation* animation = static_cast<PlayerAnimation*>(player->MyAnimationController());
    engine::Animator* animator = AnimatorOf(player);
    const glm::vec3 at = player->GetPosition();  // facing +z, so +x is its right
    struct Case {
        glm::vec3 landing;
        bool playing;
        bool right, left;
        const char* pending;
    };
    // The rows run in order on one animation and build on each other: a point straight ahead or
    // behind favours neither side, so it keeps what the row before it left, right in the third row
    // and left in the fifth.
    const Case cases[] = {
        {at + glm::vec3(2, 0, 3), false, false, false, ""},        // dead ball: nothing
        {at + glm::vec3(2, 0, 3), true, true, false, "HitRight"},
        {at + glm::vec3(0, 0, 5), true, true, false, "HitRight"},  // straight ahead: unchanged
        {at + glm::vec3(-1, 0, 3), true, false, true, "HitLeft"},
        {at + glm::vec3(0, 0, -4), true, false, true, "HitLeft"},  // straight behind: unchanged
    };
    for (const Case& c : cases) {
        ball->SetIsPlaying(c.playing);
        ball->SetBallBounceTarget(c.landing);
        animation->Ready_Anim(true);
        EXPECT_EQ(animator->GetBool("ReadyRight"), c.right) << c.landing.x << "," << c.landing.z;
        EXPECT_EQ(animator->GetBool("ReadyLeft"), c.left) << c.landing.x << "," << c.landing.z;
        EXPECT_EQ(animation->PendingHit(), c.pending) << c.landing.x << "," << c.landing.z;
    }
}

TEST_F(AnimationTest, AHitFiresThePendingSideAndResetsHalfASecondLater) {
    PlayerAnimation* animation = static_cast<PlayerAnimation*>(player->MyAnimationController());
    engine::Animator* animator = AnimatorOf(player);
    // No side has been stored yet, so there is nothing to choose between right and left.
    animation->HitBall();  // before any stance: no named trigger
    EXPECT_FALSE(animator->IsTriggerSet("HitRight"));
    EXPECT_FALSE(animator->IsTriggerSet("HitLeft"));

    ball->SetIsPlaying(true);
    ball->SetBallBounceTarget(player->GetPosition() + glm::vec3(-2, 0, 2));
    animation->Ready_Anim(true);
    animation->HitBall();
    EXPECT_TRUE(animator->IsTriggerSet("HitLeft"));
    // 0.5 game seconds at the match's time scale are 40 frames of 1/60 s.
    Frames(39);
    // At a time scale of 0.75, 39 frames are 0.4875 game seconds, just short of the reset; the two
    // frames that follow bring it to 0.5125, just past it.
    EXPECT_TRUE(animator->GetBool("ReadyLeft"));
    Frames(2);
    EXPECT_FALSE(animator->GetBool("ReadyLeft"));
    // Only the stance flag is cleared.
    EXPECT_EQ(animation->PendingHit(), "HitLeft");  // kept for the next hit
}

TEST_F(AnimationTest, TheDriverSetsTheControllersParameters) {
    IPlayerAnimation* animation = player->MyAnimationController();
    engine::Animator* animator = AnimatorOf(player);
    animation->Movement_Anim(0.25f, -1.0f);
    EXPECT_EQ(animator->GetFloat("RightLeft"), 0.25f);
    EXPECT_EQ(animator->GetFloat("ForwardBackward"), -1.0f);
    animation->ServeBall_Anim();
    animation->TriggerCelebration();
    animation->TriggerDisappointment();
    for (const char* trigger : {"Serve", "Celebration", "Disappointment"}) EXPECT_TRUE(animator->IsTriggerSet(trigger));
}

}  // namespace
