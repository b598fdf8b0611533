#pragma once
#include <chrono>

#include "engine/core/Engine.h"

namespace testing_support {

// Runs the engine frame by frame at a fixed real-time step, as headless mode does.
inline void RunFrames(engine::Engine& engine, int frames, double step = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine.Frame(step);
}

template <class Predicate>
inline int RunUntil(engine::Engine& engine, Predicate done, int maxFrames, double step = 1.0 / 60.0) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return i;
        engine.Frame(step);
    }
    return -1;
}

// Runs frames until done() holds or the real time is up, for waits on other processes: headless
// frames take microseconds, so a frame count says nothing about how long a peer had to answer.
// Returns the frames run, or -1 on time-out.
template <class Predicate>
inline int RunUntilRealTime(engine::Engine& engine, Predicate done, double seconds = 20.0, double step = 1.0 / 60.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int frames = 0;; ++frames) {
        if (done()) return frames;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        engine.Frame(step);
    }
}

}  // namespace testing_support
