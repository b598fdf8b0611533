/*
 * Passes identity queries to the owning object and runs work on two separate lists: tasks_ for
 * StartTask and invokes_ for timed calls, which are coroutines waiting on game time. Starting work
 * on either first puts the component on the engine's polling list, unless it is there already.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component that has not woken, on an inactive object, only stores the flag.
    if (awoken_ || gameObject_->activeInHierarchy()) Engine::Current().RefreshActivation(*gameObject_);
}

TaskId Component::StartTask(Task task) {
    if (!live_) {
        Log::Error("a task cannot start on " + gameObject_->name() + ": the component is not active");
        return 0;
    }
    SchedulePolling();
    return tasks_.Start(std::move(task));
}

void Component::SchedulePolling() {
    if (pollScheduled_) return;
    pollScheduled_ = true;
    Engine::Current().SchedulePolling(*this);
}

void Component::StopTask(TaskId id) { tasks_.Stop(id); }
void Component::StopAllTasks() { tasks_.StopAll(); }

namespace {
// The call is taken by value so that it lives in the coroutine after Invoke has returned.
Task DelayedCall(std::function<void()> call, double at) {
    co_await WaitUntilGameTime{at};
    call();
}

Task RepeatingCall(std::function<void()> call, double first, double interval) {
    double next = first;
    for (;;) {
        co_await WaitUntilGameTime{next};
        call();
        // Counts from the last due time, not from when the call ran, so lateness does not add up:
        // 2, 2.5, 3 for an interval of 0.5.
        next += interval > 0 ? interval : 0.0;
        // Without an interval next never moves, so this wait spaces the calls by a frame.
        if (interval <= 0) co_await NextFrame{};
    }
}
}  // namespace

void Component::Invoke(std::function<void()> call, float delay) {
    SchedulePolling();
    invokes_.Start(DelayedCall(std::move(call), detail::GameTimeNow() + delay), true);
}

void Component::InvokeRepeating(std::function<void()> call, float firstDelay, float interval) {
    double now = detail::GameTimeNow();
    SchedulePolling();
    invokes_.Start(RepeatingCall(std::move(call), now + firstDelay, interval), true);
}

void Component::CancelInvoke() { invokes_.StopAll(); }

}  // namespace engine
