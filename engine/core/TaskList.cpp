/*
 * Keeps one owner's coroutines alive and resumes them as their waits end. Start ties a coroutine's
 * promise to a heap-allocated Record and runs it to its first wait; SuspendFor notes in a TaskWait
 * what is awaited, and Poll compares that with the frame and the clocks. Stop and StopAll only
 * mark records; Sweep destroys the frames and drops the records once nothing is running or being
 * polled.
 */
#include "engine/core/TaskList.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight to learn its type; one not derived from std::exception
        // keeps the default text.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("task stopped by an uncaught exception: " + what);
    continuation = {};
    if (wait) wait->finished = true;
}

namespace detail {
void SuspendFor(TaskWait& wait, std::coroutine_handle<> leaf, TaskWait::Kind kind, double until) {
    wait.kind = kind;
    wait.until = until;
    wait.leaf = leaf;
    // Drops the predicate of an earlier wait; Poll never finds a Predicate wait ready while this
    // is empty.
    wait.predicate = nullptr;
    wait.frame = CurrentFrame();
}
}  // namespace detail

TaskList::~TaskList() {
    for (auto& record : records_) {
        if (record->root) record->root.destroy();
    }
}

TaskId TaskList::Start(Task task, bool survivesDisable) {
    if (!task.valid()) return 0;
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    record->root = task.Release();
    record->root.promise().wait = &record->wait;
    record->wait.leaf = record->root;
    record->survivesDisable = survivesDisable;
    Record& ref = *record;
    records_.push_back(std::move(record));
    // Copied before Resume, because a task that ends in its first run may be swept away below, and
    // ref with it.
    TaskId id = ref.id;
    Resume(ref);
    Sweep();
    return id;
}

void TaskList::Resume(Record& record) {
    record.running = true;
    // Cleared first so that the old wait cannot fire again; a task that records no new wait stays
    // at None, which Poll does not resume.
    record.wait.kind = TaskWait::Kind::None;
    record.wait.leaf.resume();
    record.running = false;
}

void TaskList::Stop(TaskId id) {
    for (auto& record : records_) {
        if (record->id == id) record->cancelled = true;
    }
    Sweep();
}

void TaskList::StopAll(bool keepSurvivors) {
    for (auto& record : records_) {
        if (!keepSurvivors || !record->survivesDisable) record->cancelled = true;
    }
    Sweep();
}

bool TaskList::IsRunning(TaskId id) const {
    return std::any_of(records_.begin(), records_.end(), [id](const std::unique_ptr<Record>& r) {
        return r->id == id && !r->cancelled && !r->wait.finished;
    });
}

void TaskList::Poll(int64_t frame, double gameTime, double realTime) {
    ++polling_;
    // Tasks started while polling are looked at from the next frame on.
    size_t count = records_.size();
    // Sweep does nothing while polling_ is above zero, so indexes hold, and a Record keeps its
    // address when a newly started task grows the vector.
    for (size_t i = 0; i < count && i < records_.size(); ++i) {
        Record& record = *records_[i];
        if (record.cancelled || record.wait.finished || record.running) continue;
        const TaskWait& wait = record.wait;
        bool ready = false;
        switch (wait.kind) {
            case TaskWait::Kind::None: ready = false; break;
            case TaskWait::Kind::NextFrame: ready = frame > wait.frame; break;
            // The margin absorbs rounding in summed times: a wait until 2.0 is over at 1.99999995.
            case TaskWait::Kind::GameTime: ready = gameTime + 1e-7 >= wait.until; break;
            case TaskWait::Kind::RealTime: ready = realTime + 1e-7 >= wait.until; break;
            case TaskWait::Kind::Predicate: ready = frame > wait.frame && wait.predicate && wait.predicate(); break;
        }
        if (ready) Resume(record);
    }
    --polling_;
    Sweep();
}

void TaskList::Sweep() {
    if (polling_ > 0) return;
    for (auto& record : records_) {
        if (record->running) return;  // a task stopping itself is destroyed once it suspends
    }
    auto dead = [](const std::unique_ptr<Record>& r) { return r->cancelled || r->wait.finished; };
    for (auto& record : records_) {
        if (dead(record) && record->root) {
            // Frames go before their records, since the root's promise points at the record's
            // wait.
            record->root.destroy();
            record->root = {};
        }
    }
    records_.erase(std::remove_if(records_.begin(), records_.end(), dead), records_.end());
}

}  // namespace engine
