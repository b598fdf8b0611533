#pragma once
#include <chrono>

namespace netem {

// What one direction of the link does to the datagrams crossing it.
//
// Each datagram that is not lost waits delay + a sample drawn uniformly from
// (-jitter, +jitter) (never less than zero), and never leaves before the
// datagram ahead of it on the same route: jitter alone keeps each client's
// order, as a real queue does, so when datagrams come faster than the jitter's
// range their delays bunch towards its upper end.
// Only a held-back datagram (probability `reorder`) waits a further uniform
// (0, reorderHold] outside that order, so later datagrams can overtake it.
// A duplicate leaves right behind its original.
struct Impairment {
  std::chrono::microseconds delay{0};
  std::chrono::microseconds jitter{0};
  double loss = 0;       // probability that a datagram is dropped
  double duplicate = 0;  // probability that a datagram is sent twice
  double reorder = 0;    // probability that a datagram is held back
  std::chrono::microseconds reorderHold{std::chrono::milliseconds(40)};
};

}  // namespace netem
