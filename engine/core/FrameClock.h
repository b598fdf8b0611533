#pragma once
#include <chrono>

namespace engine {

// Real time between frames. Headless runs advance by a fixed 1/60 s without waiting,
// or keep to the wall clock when asked to, at `speed` times its pace (several headless
// programs that play one another can all run faster alike).
class FrameClock {
public:
    enum class Mode { Fixed, FixedRealtime, Measured };
    explicit FrameClock(Mode mode, double fixedStep = 1.0 / 60.0, double speed = 1.0);

    // Waits as the mode requires and returns the real seconds this frame stands for.
    double NextFrame();

private:
    Mode mode_;
    double step_;
    double wallStep_;
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::time_point nextDeadline_;
};

}  // namespace engine
