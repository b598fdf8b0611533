/*
 * Checks the waiting times between reconnect attempts: they double, vary by a random share and
 * stop at a maximum. Fixed rolls make the delays exact, while the long run uses the default source
 * and checks bounds only.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/socketio/ReconnectBackoff.h"

namespace engine::net {
namespace {

using std::chrono::milliseconds;

std::vector<long long> Delays(ReconnectBackoff& backoff, int count) {
  std::vector<long long> delays;
  for (int i = 0; i < count; ++i) {
    delays.push_back(backoff.NextDelay().count());
  }
  return delays;
}

TEST(ReconnectBackoffTest, DoublesFromOneSecondUpToFiveWithRandomShare) {
  struct Case {
    double roll;
    std::vector<long long> expected;
  };
  // An even tenth of the roll shortens the delay, an odd one lengthens it.
  const Case cases[] = {
      {0.0, {1000, 2000, 4000, 5000, 5000}},
      {0.25, {875, 1750, 3500, 5000, 5000}},
      {0.15, {1075, 2150, 4300, 5000, 5000}},
      {0.99, {1495, 2990, 5000, 5000, 5000}},
  };
  for (const Case& c : cases) {
    ReconnectBackoff backoff(milliseconds(1000), milliseconds(5000), 0.5, [roll = c.roll] { return roll; });
    EXPECT_EQ(Delays(backoff, 5), c.expected) << "roll " << c.roll;
    EXPECT_EQ(backoff.Attempts(), 5);
  }
}

TEST(ReconnectBackoffTest, CountsAttemptsUntilResetAndNeverOverflows) {
  ReconnectBackoff backoff(milliseconds(1000), milliseconds(5000), 0.5);
  for (int i = 0; i < 200; ++i) {
    const auto delay = backoff.NextDelay();
    // A share of 0.5 allows 500 to 1500 at first, then at least 2000 - 1000 = 1000.
    EXPECT_GE(delay.count(), i == 0 ? 500 : 1000);
    EXPECT_LE(delay.count(), i == 0 ? 1500 : 5000);
  }
  EXPECT_EQ(backoff.Attempts(), 200);
  backoff.Reset();
  EXPECT_EQ(backoff.Attempts(), 0);
  EXPECT_LE(backoff.NextDelay().count(), 1500);
  EXPECT_EQ(backoff.Attempts(), 1);
}

}  // namespace
}  // namespace engine::net
