#pragma once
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

}  // namespace testing_support
