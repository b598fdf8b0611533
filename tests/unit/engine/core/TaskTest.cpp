/*
 * Checks coroutine tasks and repeated calls owned by a component. StartTask runs a task at once up
 * to its first co_await, and RunFrames then advances time by a fixed step and resumes what is due,
 * which makes exact frame counts possible. The tests cover game time against real time, nesting,
 * cancelling, and what happens to a task when its owner goes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {
using namespace engine;

class Host : public Component {};

class TaskTest : public ::testing::Test {
protected:
    // Declared before host because members are built in this order and GameObject::Create needs an
    // engine.
    Engine engine;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(TaskTest, WaitForSecondsCountsGameTimeUnderTimeScale) {
    Time::SetTimeScale(0.75f);
    // Lets the wait begin at a time and frame other than zero, so a mix-up of absolute and elapsed
    // time would show.
    testing_support::RunFrames(engine, 7);
    double started = -1, resumed = -1;
    int64_t resumedFrame = -1;
    // A coroutine lambda reaches its captures through the closure object, so the closure is a
    // named local that outlives the task. Calling a temporary lambda would leave the resumed body
    // with dangling captures.
    auto task = [&]() -> Task {
        started = Time::timeAsDouble();
        co_await WaitForSeconds{5.5f};
        resumed = Time::timeAsDouble();
        resumedFrame = Time::frameCount();
    };
    host->StartTask(task());
    int64_t startFrame = Time::frameCount();
    testing_support::RunFrames(engine, 500);
    // 5.5 game seconds at 0.75 of 1/60 s per frame are exactly 440 frames.
    EXPECT_EQ(resumedFrame - startFrame, 440);
    EXPECT_GE(resumed, started + 5.5 - 1e-6);
    // One frame of scaled time earlier, 0.0125 s, the wait was not yet over, so it resumed on the
    // first possible frame.
    EXPECT_LT(resumed - 0.75 / 60.0, started + 5.5);
}

TEST_F(TaskTest, RealtimeWaitIgnoresTimeScale) {
    Time::SetTimeScale(0.0f);
    bool done = false;
    auto task = [&]() -> Task {
        co_await WaitForSecondsRealtime{1.0f};
        done = true;
    };
    host->StartTask(task());
    // At 1/60 s per frame 59 frames make 0.983 s and 61 make 1.017 s. Stepping over frame 60 keeps
    // rounding at exactly one second out of the result.
    testing_support::RunFrames(engine, 59);
    EXPECT_FALSE(done);
    testing_support::RunFrames(engine, 2);
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, NestedTasksAndWaitUntil) {
    bool flag = false;
    std::vector<int> steps;
    auto inner = [&]() -> Task {
        steps.push_back(2);
        co_await WaitUntil{[&] { return flag; }};
        steps.push_back(3);
    };
    auto task = [&]() -> Task {
        steps.push_back(1);
        co_await inner();
        steps.push_back(4);
    };
    host->StartTask(task());
    testing_support::RunFrames(engine, 5);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    flag = true;
    // One frame is enough for the condition to be seen, the inner task to finish and the outer one
    // to go on, so 3 and 4 arrive together.
    testing_support::RunFrames(engine, 1);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TaskTest, InvokeRepeatingHonoursFirstDelayAndInterval) {
    std::vector<double> calls;
    host->InvokeRepeating([&] { calls.push_back(Time::timeAsDouble()); }, 1.0f, 0.5f);
    testing_support::RunFrames(engine, 130, 0.02);  // 2.6 s
    ASSERT_EQ(calls.size(), 4u);
    // Calls are due at 1.0, 1.5, 2.0 and 2.5 s. Each may be late by one 0.02 s frame, but the
    // lateness must not add up.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], 1.0 + 0.5 * static_cast<double>(i), 0.021);
    host->CancelInvoke();
    // One more second would have brought the calls due at 3.0 and 3.5 s.
    testing_support::RunFrames(engine, 50, 0.02);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(TaskTest, TaskStopsWhenOwnerIsDestroyedAndMayStopItself) {
    int ticks = 0;
    auto task = [&]() -> Task {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    host->StartTask(task());
    testing_support::RunFrames(engine, 3);
    Destroy(&host->gameObject());
    testing_support::RunFrames(engine, 3);
    // The object goes at the end of the first of these frames, which still runs its task once.
    EXPECT_EQ(ticks, 5);

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    int runs = 0;
    auto selfStopping = [&, other]() -> Task {
        co_await NextFrame{};
        ++runs;
        // The task stops itself while it is running; it must not be resumed after its next
        // co_await, so the second count is never reached.
        other->StopAllTasks();
        co_await NextFrame{};
        ++runs;
    };
    other->StartTask(selfStopping());
    testing_support::RunFrames(engine, 4);
    EXPECT_EQ(runs, 1);
}

}  // namespace
