/*
 * Checks the link in virtual time, so delays of many milliseconds cost no waiting and each run
 * gives the same result. Most tests set up an Impairment, let Drive push numbered payloads through
 * the link, and then examine the list of Delivered records and the link's counters. The tests
 * about exact moments, full queues and refused deliveries call Offer and Release themselves. Seeds
 * are fixed, so the checks on random behaviour do not vary between runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "tests/support/netem/ImpairedLink.h"

namespace netem {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Micros = ImpairedLink::Micros;

// One datagram as it came out; a duplicated one appears twice with the same index.
struct Delivered {
  std::uint32_t index;  // the order it was offered in
  Micros sentAt;
  Micros deliveredAt;
};

// Builds content that can be recomputed from the index alone: index 3 gives 11 bytes, the index in
// the first four and 21 in the rest. Lengths run from 8 to 12, so there is always room for the
// index.
std::vector<std::uint8_t> Payload(std::uint32_t index) {
  std::vector<std::uint8_t> bytes(8 + index % 5, static_cast<std::uint8_t>(index * 7));
  std::memcpy(bytes.data(), &index, sizeof index);
  return bytes;
}

// Offers `count` numbered datagrams, one every `spacing`, taking turns over
// `routes` routes, and releases at every moment something falls due (virtual
// time: nothing sleeps). Checks that every datagram comes out byte for byte as
// it went in, to its route.
std::vector<Delivered> Drive(ImpairedLink& link, std::uint32_t count, Micros spacing = milliseconds(1),
                             std::uint32_t routes = 1) {
  std::vector<Delivered> out;
  std::vector<Micros> sentAt;
  Micros now{0};
  auto deliver = [&](std::uint64_t route, std::span<const std::uint8_t> bytes) {
    std::uint32_t index = 0;
    // The index travels inside the payload, so the callback can work out the expected route and
    // content without any table of its own.
    std::memcpy(&index, bytes.data(), sizeof index);
    EXPECT_EQ(route, index % routes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), Payload(index)) << "datagrams are never modified";
    // Uses the time that the surrounding code last stored in now, so now has to be set before each
    // Release.
    out.push_back({index, sentAt[index], now});
    return true;
  };
  // Steps from one due time to the next instead of jumping to the end, so that each datagram is
  // recorded with its exact departure time.
  auto releaseUntil = [&](Micros until) {
    while (link.NextDue() && *link.NextDue() <= until) {
      now = *link.NextDue();
      link.Release(now, deliver);
    }
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    const Micros at = spacing * i;
    // What falls due up to this moment must leave before the next offer, as it would on a running
    // link.
    releaseUntil(at);
    now = at;
    // Stored before the offer, since deliver looks up sentAt by index and may run in the Release
    // just below.
    sentAt.push_back(at);
    const std::vector<std::uint8_t> bytes = Payload(i);
    link.Offer(at, i % routes, bytes);
    // Without a delay the new datagram is due at the very moment it was offered, and leaves here.
    link.Release(at, deliver);
  }
  // No more offers follow, so everything still queued is released, however late it is due.
  releaseUntil(Micros::max());
  return out;
}

// Counts neighbours that came out in falling order: 0, 2, 1, 3 gives 1. A duplicate has an equal
// index and does not count.
std::size_t Overtakings(const std::vector<Delivered>& out) {
  std::size_t count = 0;
  for (std::size_t i = 1; i < out.size(); ++i) count += out[i].index < out[i - 1].index;
  return count;
}

TEST(ImpairedLink, WithoutImpairmentEverythingLeavesAtOnceAndInOrder) {
  ImpairedLink link({}, {}, 1);
  const std::vector<Delivered> out = Drive(link, 500, microseconds(300));
  ASSERT_EQ(out.size(), 500u);
  // The spacing is 300 microseconds and nothing is delayed, so each datagram must come out at its
  // own sending time.
  for (std::uint32_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].index, i);
    EXPECT_EQ(out[i].deliveredAt, out[i].sentAt);
  }
  EXPECT_EQ(link.Counters().in, 500u);
  EXPECT_EQ(link.Counters().out, 500u);
  EXPECT_EQ(link.Counters().bytesOut, link.Counters().bytesIn);
  EXPECT_EQ(link.QueuedDatagrams(), 0u);
}

TEST(ImpairedLink, DelayAndJitterStayWithinBoundsAndKeepTheOrder) {
  Impairment impairment;
  impairment.delay = milliseconds(60);
  impairment.jitter = milliseconds(10);
  // The shortest and longest time spent in the link; starting from the opposite extremes lets the
  // first record set both.
  auto range = [](const std::vector<Delivered>& out) {
    Micros shortest = Micros::max(), longest = Micros::min();
    for (const Delivered& d : out) {
      shortest = std::min(shortest, d.deliveredAt - d.sentAt);
      longest = std::max(longest, d.deliveredAt - d.sentAt);
    }
    return std::pair{shortest, longest};
  };
  // 1 ms apart, so jitter alone would often swap neighbours if the order were not kept.
  ImpairedLink dense(impairment, {}, 7);
  const std::vector<Delivered> denseOut = Drive(dense, 2000);
  ASSERT_EQ(denseOut.size(), 2000u);
  EXPECT_EQ(Overtakings(denseOut), 0u);
  EXPECT_GE(range(denseOut).first, milliseconds(50));
  // Keeping the order cannot push a datagram past 70 ms: the one ahead was sent earlier and itself
  // left within 70 ms of that.
  EXPECT_LE(range(denseOut).second, milliseconds(70));

  // Further apart than the jitter's range, nothing waits for the one ahead and the delay covers the range.
  ImpairedLink sparse(impairment, {}, 7);
  // Jitter spans 20 ms, from 50 to 70. At 25 ms apart, one datagram leaves by 70 ms at the latest
  // and the next at 75 ms at the earliest, so they never meet.
  const auto [shortest, longest] = range(Drive(sparse, 500, milliseconds(25)));
  EXPECT_GE(shortest, milliseconds(50));
  EXPECT_LE(longest, milliseconds(70));
  // About one draw in twenty falls within 1 ms of either end, so 500 draws should reach both; a
  // narrower jitter would fail here.
  EXPECT_LT(shortest, milliseconds(51));
  EXPECT_GT(longest, milliseconds(69));
}

TEST(ImpairedLink, JitterKeepsTheOrderOfEachRouteOnly) {
  Impairment impairment;
  impairment.delay = milliseconds(60);
  impairment.jitter = milliseconds(10);
  ImpairedLink link(impairment, {}, 7);
  // Two routes taking turns: even indexes go to route 0 and odd ones to route 1, each 2 ms apart
  // within its route.
  const std::vector<Delivered> out = Drive(link, 2000, milliseconds(1), 2);
  std::vector<Delivered> routeZero;
  for (const Delivered& d : out) {
    if (d.index % 2 == 0) routeZero.push_back(d);
  }
  EXPECT_EQ(Overtakings(routeZero), 0u);
  // If the order were kept over the whole link instead of per route, this count would be 0.
  EXPECT_GT(Overtakings(out), 0u) << "two clients' datagrams do not wait for each other";
}

TEST(ImpairedLink, NothingLeavesBeforeItsTime) {
  Impairment impairment;
  impairment.delay = milliseconds(60);
  ImpairedLink link(impairment, {}, 1);
  const std::vector<std::uint8_t> bytes = Payload(0);
  link.Offer(milliseconds(5), 0, bytes);
  int delivered = 0;
  // The comma operator counts the call and then returns true, which tells the link that the
  // datagram was handed on.
  auto count = [&](std::uint64_t, std::span<const std::uint8_t>) { return ++delivered, true; };
  // Offered at 5 ms with a delay of 60 ms, it is due at 65 ms; one microsecond earlier it must
  // still be waiting, and at 65 ms exactly it must go.
  link.Release(milliseconds(65) - microseconds(1), count);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(link.NextDue(), Micros(milliseconds(65)));
  link.Release(milliseconds(65), count);
  EXPECT_EQ(delivered, 1);
  EXPECT_FALSE(link.NextDue());
}

TEST(ImpairedLink, HeldBackDatagramsAreOvertakenAndStillArriveOnce) {
  Impairment impairment;
  impairment.delay = milliseconds(20);  // no jitter: only the hold can change the order
  impairment.reorder = 0.1;
  impairment.reorderHold = milliseconds(40);
  ImpairedLink link(impairment, {}, 3);
  const std::vector<Delivered> out = Drive(link, 1000);
  ASSERT_EQ(out.size(), 1000u);
  // Datagrams follow 1 ms apart, so one that is held for longer than that is passed by those
  // behind it.
  EXPECT_GT(Overtakings(out), 0u);
  std::vector<bool> seen(1000);
  for (const Delivered& d : out) {
    // 1000 records with no index repeated also means that none is missing.
    EXPECT_FALSE(seen[d.index]) << d.index << " came out twice";
    seen[d.index] = true;
    EXPECT_LE(d.deliveredAt - d.sentAt, milliseconds(60)) << "the delay and the longest hold";
  }
}

TEST(ImpairedLink, DuplicatesLeaveRightBehindTheirOriginal) {
  Impairment impairment;
  impairment.delay = milliseconds(10);
  impairment.duplicate = 0.2;
  ImpairedLink link(impairment, {}, 5);
  const std::vector<Delivered> out = Drive(link, 1000);
  const std::uint64_t duplicated = link.Counters().duplicated;
  ASSERT_GT(duplicated, 0u);
  ASSERT_EQ(out.size(), 1000u + duplicated);
  std::uint64_t pairs = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    // There is neither jitter nor holding here, so indexes may repeat but never fall.
    ASSERT_GE(out[i].index, out[i - 1].index) << "a copy never overtakes";
    if (out[i].index == out[i - 1].index) {
      ++pairs;
      EXPECT_EQ(out[i].deliveredAt, out[i - 1].deliveredAt);
    }
  }
  // An original gets at most one copy, so each duplicate shows up as exactly one pair of equal
  // neighbours.
  EXPECT_EQ(pairs, duplicated);
  EXPECT_EQ(link.Counters().out, out.size());
}

// Each random impairment happens to about its share of many datagrams.
struct RateCase {
  // The name becomes part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  Impairment impairment;
  // A pointer to member lets one test body read whichever counter the case is about.
  std::uint64_t LinkCounters::*counter;
  double probability;
};

// GoogleTest finds this by overload when it prints a parameter; otherwise it would show the raw
// bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class ImpairmentRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ImpairmentRate, HitsAboutItsShareWithAFixedSeed) {
  const RateCase& c = GetParam();
  constexpr std::uint32_t kCount = 20000;
  ImpairedLink link(c.impairment, {}, 42);
  const std::vector<Delivered> out = Drive(link, kCount);
  const double expected = c.probability * kCount;
  // Five standard deviations of a binomial count, plus one. For a loss of 0.03, 600 are expected
  // with a tolerance of about 122. At probabilities 0 and 1 the deviation is 0 and only the one is
  // left.
  const double tolerance = 5 * std::sqrt(kCount * c.probability * (1 - c.probability)) + 1;
  EXPECT_NEAR(static_cast<double>(link.Counters().*c.counter), expected, tolerance);
  EXPECT_EQ(link.Counters().in, kCount);
  EXPECT_EQ(link.Counters().out, out.size());
  // Each offered datagram is either dropped or delivered, and copies come on top: with total loss
  // this reads 0 + 20000 = 20000 + 0. It holds as long as the queue does not overflow.
  EXPECT_EQ(link.Counters().out + link.Counters().dropped, kCount + link.Counters().duplicated);
}

// Sets one probability, chosen by pointer to member, on top of a 30 ms delay, so that a case
// differs from the others in that field alone.
Impairment With(double Impairment::*field, double value) {
  Impairment impairment;
  impairment.delay = milliseconds(30);
  impairment.*field = value;
  return impairment;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImpairmentRate,
    ::testing::Values(RateCase{"NoLoss", With(&Impairment::loss, 0), &LinkCounters::dropped, 0},
                      RateCase{"Loss3Percent", With(&Impairment::loss, 0.03), &LinkCounters::dropped, 0.03},
                      RateCase{"LossHalf", With(&Impairment::loss, 0.5), &LinkCounters::dropped, 0.5},
                      RateCase{"LossAll", With(&Impairment::loss, 1), &LinkCounters::dropped, 1},
                      RateCase{"Duplicate5Percent", With(&Impairment::duplicate, 0.05), &LinkCounters::duplicated,
                               0.05},
                      RateCase{"Reorder10Percent", With(&Impairment::reorder, 0.1), &LinkCounters::reordered, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImpairedLink, TheSameSeedGivesTheSameOutcome) {
  Impairment impairment;
  impairment.delay = milliseconds(30);
  impairment.jitter = milliseconds(10);
  impairment.loss = 0.1;
  impairment.duplicate = 0.05;
  impairment.reorder = 0.05;
  // Builds a new link for each run, because the generator's state moves on with use and a reused
  // link would not start again from the seed.
  auto run = [&](std::uint64_t seed) {
    ImpairedLink link(impairment, {}, seed);
    // Index and time together, so that a change in either loss, order or delay makes two logs
    // differ.
    std::vector<std::pair<std::uint32_t, Micros>> log;
    for (const Delivered& d : Drive(link, 2000)) log.emplace_back(d.index, d.deliveredAt);
    return log;
  };
  EXPECT_EQ(run(9), run(9));
  EXPECT_NE(run(9), run(10));
}

TEST(ImpairedLink, AFullQueueDropsAndCountsWhatDoesNotFit) {
  Impairment impairment;
  impairment.delay = milliseconds(100);
  // The first case runs into the limit on datagrams and the second into the limit on bytes; fits
  // is how many of the five offers find room.
  struct Case {
    QueueLimits limits;
    std::size_t fits;
  };
  // Payloads of datagrams 0..4 are 8..12 bytes: 8+9+10 = 27 fit in 30 bytes, the 11-byte one does not.
  for (const Case& c : {Case{{3, 1 << 20}, 3}, Case{{100, 30}, 3}}) {
    ImpairedLink link(impairment, c.limits, 1);
    // All five arrive at time 0 and wait for 100 ms, so nothing makes room in between. The last,
    // of 12 bytes, is refused too, since 27 + 12 = 39.
    for (std::uint32_t i = 0; i < 5; ++i) link.Offer(Micros(0), 0, Payload(i));
    EXPECT_EQ(link.QueuedDatagrams(), c.fits);
    EXPECT_LE(link.QueuedBytes(), c.limits.maxBytes);
    EXPECT_EQ(link.Counters().overflow, 5 - c.fits);
    // Due at exactly 100 ms, all that were queued leave in this one call, and the byte total must
    // come back to 0.
    link.Release(milliseconds(100), [](std::uint64_t, std::span<const std::uint8_t>) { return true; });
    EXPECT_EQ(link.QueuedBytes(), 0u);
    link.Offer(milliseconds(100), 0, Payload(0));
    EXPECT_EQ(link.QueuedDatagrams(), 1u) << "room again once the queue has drained";
  }
}

TEST(ImpairedLink, CountsWhatCouldNotBeHandedOn) {
  ImpairedLink link({}, {}, 1);
  link.Offer(Micros(0), 0, Payload(0));
  // Refusing the datagram must count it as unsent and leave the count of those sent on at 0.
  link.Release(Micros(0), [](std::uint64_t, std::span<const std::uint8_t>) { return false; });
  EXPECT_EQ(link.Counters().unsent, 1u);
  EXPECT_EQ(link.Counters().out, 0u);
}

TEST(ImpairedLink, RefusesSettingsOutOfRange) {
  // NaN fails both comparisons of a range check, so it has to be refused along with values that
  // are too low or too high.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Impairment& bad : {With(&Impairment::loss, 1.5), With(&Impairment::duplicate, -0.1),
                                With(&Impairment::reorder, nan), Impairment{milliseconds(-1)}}) {
    EXPECT_THROW(ImpairedLink(bad, {}, 1), std::invalid_argument);
  }
}

}  // namespace
}  // namespace netem
