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
  std::uint64_t peersDropped = 0;  // by the server: bad traffic, floods, time-outs, refused tickets, full queues
  std::uint64_t refused = 0;       // messages a sender was not allowed to send
  std::uint64_t staleStreams = 0;
  std::uint64_t roomsCreated = 0;
  std::uint64_t unverified = 0;           // connections refused for want of a valid room ticket
  std::uint64_t slowPeersDropped = 0;     // peers whose send queue went over its limit
  std::uint64_t connectionsRefused = 0;   // over the peer limit or the per-address limit, told why
  std::uint64_t halfOpenRefused = 0;      // connection requests ignored over the half-open bounds
  std::uint64_t halfOpenExpired = 0;      // handshakes never completed, given up
  std::uint64_t logLinesHeldBack = 0;
};

}  // namespace pickleball::rooms
