#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended task waits for. One per running task chain; the innermost
// awaiting coroutine writes it, the scheduler reads it once per frame.
struct TaskWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Predicate };
    Kind kind = Kind::None;
    double until = 0.0;
    int64_t frame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;
    bool finished = false;
};

// A coroutine owned by a component: co_await the waits below or another Task.
// Write tasks as member functions; a coroutine lambda must outlive its task, since the
// task reads its captures through the lambda object.
class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskWait* wait = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.wait) p.wait->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting one; the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        handle_.promise().wait = awaiting.promise().wait;
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
void SuspendFor(TaskWait& wait, std::coroutine_handle<> leaf, TaskWait::Kind kind, double until);
double GameTimeNow();
double RealTimeNow();
int64_t CurrentFrame();
}  // namespace detail

// Resumes on the first frame whose game time is at or past now + seconds.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        detail::SuspendFor(*h.promise().wait, h, TaskWait::Kind::GameTime, detail::GameTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// The same in unscaled real time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        detail::SuspendFor(*h.promise().wait, h, TaskWait::Kind::RealTime, detail::RealTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendFor(*h.promise().wait, h, TaskWait::Kind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const {
        auto& wait = *h.promise().wait;
        detail::SuspendFor(wait, h, TaskWait::Kind::Predicate, 0);
        wait.predicate = condition;
    }
    void await_resume() const noexcept {}
};

// Resumes at an absolute game time; keeps repeated timers free of drift.
struct WaitUntilGameTime {
    double time;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::SuspendFor(*h.promise().wait, h, TaskWait::Kind::GameTime, time); }
    void await_resume() const noexcept {}
};

}  // namespace engine
