#pragma once

#include <chrono>
#include <functional>

namespace engine::net {

// Delays between reconnection attempts: the first is `first`, each next one
// doubles, every one is moved up or down by a random share of up to
// `randomization`, and none exceeds `max`.
class ReconnectBackoff {
 public:
  // Returns a uniform value in [0, 1).
  using RandomSource = std::function<double()>;

  ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds max, double randomization,
                   RandomSource random = {});

  // The delay before the next attempt; counts the attempt.
  std::chrono::milliseconds NextDelay();
  // Attempts counted since the last Reset, 1 for the first.
  int Attempts() const { return attempts_; }
  void Reset() { attempts_ = 0; }

 private:
  std::chrono::milliseconds first_;
  std::chrono::milliseconds max_;
  double randomization_;
  RandomSource random_;
  int attempts_ = 0;
};

}  // namespace engine::net
