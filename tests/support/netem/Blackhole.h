#pragma once
#include <chrono>

namespace netem {

// A stretch of time in which a client's link carries nothing either way, counted from the
// first datagram the proxy saw from that client: the link goes dead `after` in, for `length`.
// A zero length never blackholes anything.
struct Blackhole {
  std::chrono::microseconds after{0};
  std::chrono::microseconds length{0};

  bool Covers(std::chrono::microseconds sinceFirstDatagram) const {
    return length.count() > 0 && sinceFirstDatagram >= after && sinceFirstDatagram < after + length;
  }
};

}  // namespace netem
