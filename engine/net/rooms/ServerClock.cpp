/*
 * Turns round trips into a server-minus-local offset. Each accepted sample picks the window's best
 * again and aims the offset at it; reads only evaluate that slide and change nothing.
 */
#include "engine/net/rooms/ServerClock.h"

#include <algorithm>

namespace engine::rooms {

void ServerClock::AddSample(double localSentMs, double serverMs, double localReceivedMs) {
  if (localReceivedMs < localSentMs) return;
  // Sent at 1000, answered at 5020, received at 1040: round trip 40, offset 5020 - 1020 = 4000.
  window_.push_back(Sample{localReceivedMs - localSentMs, serverMs - (localSentMs + localReceivedMs) / 2.0});
  if (window_.size() > kWindow) window_.pop_front();
  const Sample& best = *std::min_element(window_.begin(), window_.end(), [](const Sample& a, const Sample& b) {
    return a.roundTripMs < b.roundTripMs;
  });
  roundTripMs_ = best.roundTripMs;

  // Taken before the fields below change, since OffsetAt computes from them.
  const double current = OffsetAt(localReceivedMs);
  const bool takeAtOnce = !hasTime_ || best.offsetMs - current > kStepForwardMs ||
                          current - best.offsetMs > kOtherClockMs;
  fromOffsetMs_ = takeAtOnce ? best.offsetMs : current;
  targetOffsetMs_ = best.offsetMs;
  changedAtMs_ = localReceivedMs;
  hasTime_ = true;
}

double ServerClock::OffsetAt(double localMs) const {
  const double gap = targetOffsetMs_ - fromOffsetMs_;
  const double worked = std::max(0.0, localMs - changedAtMs_) * kSlewRate;
  // The min stops the slide at the target: a 20 ms gap closes after 200 local ms.
  return gap >= 0 ? fromOffsetMs_ + std::min(gap, worked) : fromOffsetMs_ - std::min(-gap, worked);
}

double ServerClock::ServerTimeAt(double localMs) const { return hasTime_ ? localMs + OffsetAt(localMs) : 0.0; }

}  // namespace engine::rooms
