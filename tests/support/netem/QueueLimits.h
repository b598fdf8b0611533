#pragma once
#include <cstddef>

namespace netem {

// How much one direction may hold while datagrams wait out their delay;
// a datagram that would go beyond either is dropped and counted.
struct QueueLimits {
  std::size_t maxDatagrams = 16384;
  std::size_t maxBytes = 32u << 20;
};

}  // namespace netem
