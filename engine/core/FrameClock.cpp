/*
 * Tells the caller how many seconds the next frame stands for: a constant step at once, the same
 * step after sleeping until a deadline, or the time measured since the previous call.
 */
#include "engine/core/FrameClock.h"

#include <algorithm>
#include <thread>

namespace engine {

FrameClock::FrameClock(Mode mode, double fixedStep, double speed)
    : mode_(mode),
      step_(fixedStep),
      wallStep_(speed > 0.0 ? fixedStep / speed : fixedStep),
      last_(std::chrono::steady_clock::now()),
      nextDeadline_(last_) {}

double FrameClock::NextFrame() {
    using namespace std::chrono;
    switch (mode_) {
        case Mode::Fixed:
            return step_;
        case Mode::FixedRealtime: {
            // Counted from the last deadline, not from now, so small oversleeps do not add up.
            nextDeadline_ += duration_cast<steady_clock::duration>(duration<double>(wallStep_));
            auto now = steady_clock::now();
            if (nextDeadline_ > now) std::this_thread::sleep_until(nextDeadline_);
            else nextDeadline_ = now;  // fell behind: do not try to catch up in a burst
            return step_;
        }
        case Mode::Measured: {
            auto now = steady_clock::now();
            double seconds = duration<double>(now - last_).count();
            last_ = now;
            // A long stall, say 3 s, counts as 0.25 s.
            return std::clamp(seconds, 0.0, 0.25);
        }
    }
    return step_;
}

}  // namespace engine
