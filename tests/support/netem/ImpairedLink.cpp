/*
 * Decides the fate of each datagram when it is offered: lost, queued, held back or queued twice,
 * with its departure time fixed at that point. Release then only takes from the front of a queue
 * sorted by departure time and arrival number. Random draws happen in Offer and its helpers, so
 * changing their number or order changes what a given seed produces. The per-route order and the
 * byte total are raised in Enqueue and lowered in Release, and must stay in step with the queue.
 */
#include "tests/support/netem/ImpairedLink.h"

#include <algorithm>
#include <stdexcept>

namespace netem {

namespace {

bool IsProbability(double p) { return p >= 0 && p <= 1; }  // false for NaN too

}  // namespace

ImpairedLink::ImpairedLink(const Impairment& impairment, const QueueLimits& limits, std::uint64_t seed)
    : impairment_(impairment), limits_(limits) {
  if (impairment.delay.count() < 0 || impairment.jitter.count() < 0 || impairment.reorderHold.count() < 0) {
    throw std::invalid_argument("delay, jitter and reorder hold must not be negative");
  }
  if (!IsProbability(impairment.loss) || !IsProbability(impairment.duplicate) || !IsProbability(impairment.reorder)) {
    throw std::invalid_argument("loss, duplicate and reorder are probabilities in [0, 1]");
  }
  // seed_seq and mt19937_64 are fully specified, so a seed means the same on every library.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  random_.seed(sequence);
}

double ImpairedLink::Uniform01() {
  // The top 53 bits as a double in [0, 1); std::uniform_real_distribution differs between libraries.
  return static_cast<double>(random_() >> 11) * 0x1p-53;
}

ImpairedLink::Micros ImpairedLink::DepartureTime(Micros now, std::uint64_t route, bool& heldBack) {
  // The factor lies in [-1, 1): with 10 ms of jitter, a draw of 0.75 adds 5 ms and a draw of 0
  // takes 10 ms off.
  const double jitter = static_cast<double>(impairment_.jitter.count()) * (2 * Uniform01() - 1);
  // Jitter greater than the delay could give a time before the datagram arrived, so the result
  // never falls below now.
  Micros at = std::max(now, now + impairment_.delay + Micros(static_cast<std::int64_t>(jitter)));
  heldBack = Chance(impairment_.reorder);
  if (heldBack) {
    // Outside the order: later datagrams may leave first.
    const double hold = static_cast<double>(impairment_.reorderHold.count()) * (1 - Uniform01());
    // The hold lies above 0 and up to reorderHold: for 40 ms, a draw of 0.25 holds for 30 ms. At
    // least one microsecond is added even when it rounds to 0.
    return at + Micros(std::max<std::int64_t>(1, static_cast<std::int64_t>(hold)));
  }
  // Once a route has nothing in order waiting, its last departure is past and cannot hold anything back.
  if (auto found = routeOrder_.find(route); found != routeOrder_.end()) at = std::max(at, found->second.lastDeparture);
  return at;
}

bool ImpairedLink::Enqueue(Micros at, std::uint64_t route, bool inOrder, std::span<const std::uint8_t> bytes) {
  // Both limits are inclusive, and a datagram that would break either is refused whole before
  // anything is changed.
  if (queue_.size() + 1 > limits_.maxDatagrams || queuedBytes_ + bytes.size() > limits_.maxBytes) {
    ++counters_.overflow;
    return false;
  }
  // The sequence number keeps datagrams with equal times apart and in arrival order, as happens
  // when DepartureTime moves one up to its predecessor's time.
  queue_.emplace(Key{at, nextSequence_++},
                 Queued{route, inOrder, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  queuedBytes_ += bytes.size();
  // A held-back datagram leaves the route's last departure alone; otherwise those behind it would
  // wait for it and nothing could overtake.
  if (inOrder) {
    RouteOrder& order = routeOrder_[route];
    order.lastDeparture = at;
    ++order.waiting;
  }
  return true;
}

void ImpairedLink::Offer(Micros now, std::uint64_t route, std::span<const std::uint8_t> bytes) {
  ++counters_.in;
  counters_.bytesIn += bytes.size();
  // Chance draws no number when the probability is 0, so an impairment that is switched off leaves
  // the random sequence untouched.
  if (Chance(impairment_.loss)) {
    ++counters_.dropped;
    return;
  }
  bool heldBack = false;
  const Micros at = DepartureTime(now, route, heldBack);
  // An original that found no room is counted as overflow only, and no copy of it is tried.
  if (!Enqueue(at, route, !heldBack, bytes)) return;
  if (heldBack) ++counters_.reordered;
  // The copy has the same time and the next sequence number, so it follows its original directly.
  // If it does not fit, it counts as overflow and not as duplicated.
  if (Chance(impairment_.duplicate) && Enqueue(at, route, !heldBack, bytes)) ++counters_.duplicated;
}

void ImpairedLink::Release(Micros now, const Deliver& deliver) {
  while (!queue_.empty() && queue_.begin()->first.first <= now) {
    // The node is taken out first, so the queue and its totals no longer include the datagram
    // while deliver runs, yet its bytes stay valid for the call.
    auto node = queue_.extract(queue_.begin());
    const Queued& datagram = node.mapped();
    queuedBytes_ -= datagram.bytes.size();
    if (datagram.inOrder) {
      auto order = routeOrder_.find(datagram.route);
      // Dropping the entry with its last waiting datagram keeps the map no larger than the set of
      // routes in use.
      if (--order->second.waiting == 0) routeOrder_.erase(order);
    }
    if (deliver(datagram.route, datagram.bytes)) {
      ++counters_.out;
      counters_.bytesOut += datagram.bytes.size();
    } else {
      // A datagram that deliver refuses is counted and gone; it is not queued again.
      ++counters_.unsent;
    }
  }
}

std::optional<ImpairedLink::Micros> ImpairedLink::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

}  // namespace netem
