#pragma once
#include <cstdint>

namespace pickleball::rooms {

// Totals since start; the operator's stats line turns them into rates.
struct ServerCounters {
  std::uint64_t messagesIn = 0;
  std::uint64_t messagesOut = 0;
  std::uint64_t bytesIn = 0;
  std::uint64_t bytesOut = 0;
  std::uint64_t peersConnected = 0;
  std::uint64_t peersDropped = 0;  // for malformed, oversized or out-of-protocol traffic
  std::uint64_t refused = 0;       // messages a sender was not allowed to send
  std::uint64_t staleStreams = 0;
  std::uint64_t roomsCreated = 0;
};

}  // namespace pickleball::rooms
