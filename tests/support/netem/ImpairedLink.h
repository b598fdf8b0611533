#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tests/support/netem/Impairment.h"
#include "tests/support/netem/LinkCounters.h"
#include "tests/support/netem/QueueLimits.h"

namespace netem {

// One direction of an impaired link, as pure logic: no sockets and no clock of
// its own. The caller says what time it is (any monotonic origin), offers the
// datagrams that arrive and releases those that are due. Datagrams are kept
// byte for byte; `route` is the caller's tag saying where one should go, and
// the order that jitter keeps is the order within one route (each client has
// a path of its own). The same seed and the same calls give the same outcome.
class ImpairedLink {
 public:
  using Micros = std::chrono::microseconds;
  // Returns false when the datagram could not be handed on.
  using Deliver = std::function<bool(std::uint64_t route, std::span<const std::uint8_t> bytes)>;

  // Throws std::invalid_argument for a negative time or a probability outside [0, 1].
  ImpairedLink(const Impairment& impairment, const QueueLimits& limits, std::uint64_t seed);

  void Offer(Micros now, std::uint64_t route, std::span<const std::uint8_t> bytes);
  // Hands every datagram due at or before `now` to `deliver`, earliest first.
  void Release(Micros now, const Deliver& deliver);
  std::optional<Micros> NextDue() const;

  const LinkCounters& Counters() const { return counters_; }
  std::size_t QueuedDatagrams() const { return queue_.size(); }
  std::size_t QueuedBytes() const { return queuedBytes_; }

 private:
  struct Queued {
    std::uint64_t route;
    bool inOrder;
    std::vector<std::uint8_t> bytes;
  };
  // The last in-order departure of a route, kept while some of them wait.
  struct RouteOrder {
    Micros lastDeparture{0};
    std::size_t waiting = 0;
  };
  // Leaving time, then arrival order among datagrams that leave together.
  using Key = std::pair<Micros, std::uint64_t>;

  double Uniform01();
  bool Chance(double probability) { return probability > 0 && Uniform01() < probability; }
  Micros DepartureTime(Micros now, std::uint64_t route, bool& heldBack);
  bool Enqueue(Micros at, std::uint64_t route, bool inOrder, std::span<const std::uint8_t> bytes);

  Impairment impairment_;
  QueueLimits limits_;
  std::mt19937_64 random_;
  std::map<Key, Queued> queue_;
  std::size_t queuedBytes_ = 0;
  std::uint64_t nextSequence_ = 0;
  std::unordered_map<std::uint64_t, RouteOrder> routeOrder_;
  LinkCounters counters_;
};

}  // namespace netem
