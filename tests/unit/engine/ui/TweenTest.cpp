/*
 * Runs tweens against a real engine with a fixed frame length and checks the values they leave on
 * a transform or hand to a callback. Each test starts a tween, advances a counted number of frames
 * and compares the state at that moment. Since 64 frames make one second, durations turn into
 * frame counts, and many checks can ask for exact equality.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Tween.h"

using namespace engine;
using engine::ui::Ease;
using engine::ui::Tween;
using testing_support::RunFrames;

namespace {

// Frames of exactly 1/64 s, so sums of frame times are exact and times fall on frame boundaries.
constexpr double kStep = 1.0 / 64.0;

class TweenTest : public ::testing::Test {
protected:
    // The engine is declared before panel because members are initialised in order, and the object
    // is created while the engine exists.
    Engine engine;
    GameObject* panel = GameObject::Create("Panel");
};

TEST_F(TweenTest, EaseOutBounceMoveEndsExactlyOnTargetAtItsTime) {
    panel->transform().SetLocalPosition({5, 300, 0});
    bool done = false;
    Tween::MoveLocalY(*panel, 0.0f, 1.0f).SetEase(Ease::OutBounce).SetOnComplete([&] { done = true; });

    RunFrames(engine, 32, kStep);  // half-way: already low, still moving
    float half = panel->transform().localPosition().y;
    EXPECT_GT(half, 0.0f);
    // The bound is 90, so more than 70% of the drop from 300 must be done at half time, which a
    // linear move would not manage.
    EXPECT_LT(half, 300.0f * 0.3f);
    // This makes 63 frames, one short of the full second, so the tween must still be running. The
    // single frame below completes it.
    RunFrames(engine, 31, kStep);
    EXPECT_FALSE(done);
    EXPECT_NE(panel->transform().localPosition().y, 0.0f);

    RunFrames(engine, 1, kStep);
    EXPECT_TRUE(done);
    EXPECT_EQ(panel->transform().localPosition(), glm::vec3(5, 0, 0)) << "only y moves, and it lands exactly";
    EXPECT_FALSE(Tween::IsTweening(*panel));
}

TEST_F(TweenTest, LinearMoveXIsProportionalAndRunsOnGameTime) {
    Time::SetTimeScale(0.5f);
    panel->transform().SetLocalPosition({-800, 7, 0});
    Tween::MoveLocalX(*panel, 0.0f, 0.75f);
    RunFrames(engine, 32, kStep);  // 0.5 s real = 0.25 s game: a third of the way
    EXPECT_NEAR(panel->transform().localPosition().x, -800.0f * 2.0f / 3.0f, 1e-2f);
    EXPECT_EQ(panel->transform().localPosition().y, 7.0f);
    // 96 frames in all are 1.5 s real and 0.75 s game time, exactly the duration, so the end value
    // is compared without tolerance.
    RunFrames(engine, 64, kStep);
    EXPECT_EQ(panel->transform().localPosition().x, 0.0f);
}

TEST_F(TweenTest, DelayedPingPongScaleStartsFromScaleAtThatMomentAndAlternatesWithoutEnd) {
    panel->transform().SetLocalScale(glm::vec3(2.0f));
    Tween::Scale(*panel, glm::vec3(1.05f), 1.0f).SetDelay(0.5f).SetLoopPingPong();
    // The delay of 0.5 s lasts 32 frames. The scale is changed after 30 of them, so a start value
    // read when the tween was created would be 2 and not 1.
    RunFrames(engine, 30, kStep);
    panel->transform().SetLocalScale(glm::vec3(1.0f));  // changed during the delay: this is the start
    RunFrames(engine, 2, kStep);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1.0f));

    const float expected[] = {1.05f, 1.0f, 1.05f, 1.0f, 1.05f};
    // Each 64 frames are one leg, so the samples fall on the turning points. After the fifth leg
    // the scale is 1.05, and half a leg later it is 1.025.
    for (float value : expected) {
        RunFrames(engine, 64, kStep);
        EXPECT_NEAR(panel->transform().localScale().x, value, 1e-4f);
    }
    RunFrames(engine, 32, kStep);
    EXPECT_NEAR(panel->transform().localScale().y, 1.025f, 1e-4f) << "half-way back";
    EXPECT_TRUE(Tween::IsTweening(*panel));
}

TEST_F(TweenTest, CountedPingPongEndsBackAtTheStartAndReportsItsEnd) {
    int done = 0;
    Tween::MoveLocalX(*panel, 64.0f, 0.5f).SetLoopPingPong(2).SetOnComplete([&] { ++done; });
    // The loop count means round trips, not legs. A leg is 32 frames, so 96 frames end the third
    // leg at 64, and both trips take 128.
    RunFrames(engine, 96, kStep);  // one and a half round trips: out at the far end
    EXPECT_EQ(panel->transform().localPosition().x, 64.0f);
    EXPECT_EQ(done, 0);
    // This reaches frame 136, eight past the end, which also shows that the tween stays at its
    // start and reports completion just once.
    RunFrames(engine, 40, kStep);
    EXPECT_EQ(panel->transform().localPosition().x, 0.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::IsTweening(*panel));
}

TEST_F(TweenTest, GlobalResetStopsEveryAnimationMidWay) {
    GameObject* other = GameObject::Create("Other");
    panel->transform().SetLocalPosition({0, 100, 0});
    other->transform().SetLocalPosition({-100, 0, 0});
    bool completed = false;
    Tween::MoveLocalY(*panel, 0.0f, 1.0f).SetEase(Ease::OutBounce).SetOnComplete([&] { completed = true; });
    Tween::MoveLocalX(*other, 0.0f, 1.0f);
    Tween::Scale(*other, glm::vec3(1.05f), 1.0f).SetLoopPingPong();
    // 20 frames are 0.3125 s, so all three tweens are under way; the linear move, for example,
    // stands at -100 * (1 - 0.3125) = -68.75.
    RunFrames(engine, 20, kStep);

    Tween::CancelAll();
    // Cancelling neither jumps to the target nor returns to the start. The values are recorded
    // here and must be unchanged 100 frames later, well past the original durations.
    glm::vec3 panelAt = panel->transform().localPosition();
    glm::vec3 otherAt = other->transform().localPosition();
    glm::vec3 otherScale = other->transform().localScale();
    EXPECT_GT(panelAt.y, 0.0f);
    EXPECT_LT(otherAt.x, 0.0f);
    RunFrames(engine, 100, kStep);

    EXPECT_EQ(Tween::runningCount(), 0);
    EXPECT_EQ(panel->transform().localPosition(), panelAt);
    EXPECT_EQ(other->transform().localPosition(), otherAt);
    EXPECT_EQ(other->transform().localScale(), otherScale);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CancellingOneObjectLeavesOthersAndDestroyedTargetsAreDropped) {
    GameObject* other = GameObject::Create("Other");
    Tween::MoveLocalX(*panel, 10.0f, 1.0f);
    Tween::MoveLocalX(*other, 10.0f, 1.0f);
    Tween::Cancel(*panel);
    RunFrames(engine, 64, kStep);
    // The cancelled tween never got a frame, so panel is still at its starting x of 0.
    EXPECT_EQ(panel->transform().localPosition().x, 0.0f);
    EXPECT_EQ(other->transform().localPosition().x, 10.0f);

    Tween::MoveLocalX(*other, 0.0f, 1.0f);
    // The target goes away while its tween is running. The tween must leave the running list by
    // itself, without a call to Cancel.
    Destroy(other);
    RunFrames(engine, 2, kStep);
    EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, ValueAnimationReportsEachStepAndItsEnd) {
    std::vector<float> seen;
    Tween::Value(0.0f, 1.0f, 0.125f, [&](float v) { seen.push_back(v); });
    RunFrames(engine, 12, kStep);
    // 0.125 s is 8 frames, and the 4 extra frames must add no calls. The first report comes after
    // one step, so it is 1/8 and not the start value 0.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], 0.125f);
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(TweenTest, OutBounceCurveStaysInRangeAndHitsBothEnds) {
    EXPECT_EQ(ui::Evaluate(Ease::OutBounce, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ui::Evaluate(Ease::OutBounce, 1.0f), 1.0f);
    // Adding 0.01 repeatedly in float need not land on 1, so the end point has its own check
    // above. The small allowance on the upper bound covers rounding.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
        float v = ui::Evaluate(Ease::OutBounce, t);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
}

}  // namespace
