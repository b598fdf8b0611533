#pragma once
#include <cstddef>
#include <deque>

namespace engine::rooms {

// The room server's clock as seen from here, estimated from time requests.
// One sample is one round trip: the local time the request left, the
// server's time when it answered and the local time the answer came back.
// The answer is taken to have been made half way through the round trip, so
// a sample is off by half the difference of its two legs, at most half its
// round trip; of the last few samples the one with the shortest round trip
// bounds that best and is the one believed.
//
// The estimate runs with the local clock and never goes backwards: when a
// newer sample moves it, the change is worked in gradually (the clock runs a
// little faster or slower until it has caught up); only a large step forward
// is taken at once. All times are milliseconds; local ones come from one
// monotonic clock.
class ServerClock {
 public:
  static constexpr std::size_t kWindow = 8;        // samples the best is chosen from
  static constexpr double kSlewRate = 0.1;         // at most this much faster or slower while catching up
  static constexpr double kStepForwardMs = 50.0;   // a correction ahead by more than this is taken at once
  // A correction back by more than this is not the same clock drifting but
  // another clock (a different server): taken at once, the one backward step.
  static constexpr double kOtherClockMs = 10'000.0;

  void AddSample(double localSentMs, double serverMs, double localReceivedMs);
  // Keeps the estimate running but forgets the samples (a new connection
  // measures its own round trips).
  void ForgetSamples() { window_.clear(); }

  bool HasTime() const { return hasTime_; }
  // The server's time at a local time no earlier than the latest sample; 0 before any sample.
  double ServerTimeAt(double localMs) const;
  // The shortest round trip of the recent samples (the one the estimate rests on); 0 before any.
  double RoundTripMs() const { return roundTripMs_; }

 private:
  struct Sample {
    double roundTripMs;
    double offsetMs;  // server time minus local time
  };

  double OffsetAt(double localMs) const;

  std::deque<Sample> window_;
  bool hasTime_ = false;
  double roundTripMs_ = 0.0;
  // The offset in use moves from `fromOffsetMs_` (at `changedAtMs_`) towards
  // `targetOffsetMs_` at kSlewRate.
  double fromOffsetMs_ = 0.0;
  double targetOffsetMs_ = 0.0;
  double changedAtMs_ = 0.0;
};

}  // namespace engine::rooms
