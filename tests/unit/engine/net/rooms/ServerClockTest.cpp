#include "engine/net/rooms/ServerClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace engine::rooms {
namespace {

// The server's clock runs this far ahead of the local one.
constexpr double kTrueOffsetMs = 5'000'000.0;

// One time request leaving at `sentAt`, taking `upMs` to the server and `downMs` back.
void RoundTrip(ServerClock& clock, double sentAt, double upMs, double downMs, double offsetMs = kTrueOffsetMs) {
  clock.AddSample(sentAt, sentAt + upMs + offsetMs, sentAt + upMs + downMs);
}

double ErrorAt(const ServerClock& clock, double localMs, double offsetMs = kTrueOffsetMs) {
  return clock.ServerTimeAt(localMs) - (localMs + offsetMs);
}

TEST(ServerClock, KnowsNoTimeBeforeItsFirstAnswer) {
  ServerClock clock;
  EXPECT_FALSE(clock.HasTime());
  EXPECT_EQ(clock.ServerTimeAt(1234.0), 0.0);
  EXPECT_EQ(clock.RoundTripMs(), 0.0);
  RoundTrip(clock, 1000, 30, 30);
  EXPECT_TRUE(clock.HasTime());
  EXPECT_NEAR(ErrorAt(clock, 1060), 0.0, 1e-6) << "the first answer is taken at once";
  EXPECT_NEAR(clock.RoundTripMs(), 60.0, 1e-9);
}

TEST(ServerClock, TheShortestRoundTripWinsOverLopsidedLongerOnes) {
  // Each long sample is lopsided (one slow leg), so on its own it is off by half the difference.
  struct Trip {
    double up, down;
  };
  const Trip trips[] = {{90, 10}, {12, 12}, {10, 70}, {150, 15}, {40, 40}, {8, 60}};
  ServerClock clock;
  double t = 1000;
  for (const Trip& trip : trips) {
    RoundTrip(clock, t, trip.up, trip.down);
    if (&trip == &trips[1]) {
      EXPECT_NEAR(ErrorAt(clock, t + 24), 40.0, 1e-6) << "the first sample's 40 ms ahead is not jumped back";
    }
    t += 200;
  }
  EXPECT_NEAR(clock.RoundTripMs(), 24.0, 1e-9);
  EXPECT_NEAR(ErrorAt(clock, t), 0.0, 1e-6) << "worked back to the best sample, and the later ones did not move it";
}

TEST(ServerClock, NeverRunsBackwardsAndAlwaysMovesOn) {
  ServerClock clock;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> leg(5.0, 120.0);
  std::uniform_real_distribution<double> drift(-30.0, 30.0);  // the server's clock wanders too
  double previous = 0;
  double nextSample = 0;
  for (double t = 0; t < 60'000; t += 1) {
    if (t >= nextSample) {
      const double up = leg(random), down = leg(random);
      RoundTrip(clock, t - up - down, up, down, kTrueOffsetMs + drift(random));
      nextSample = t + 250;
    }
    const double now = clock.ServerTimeAt(t);
    if (t > 0) {
      ASSERT_GE(now - previous, 1.0 - ServerClock::kSlewRate - 1e-9) << "at local " << t;
    }
    previous = now;
  }
}

TEST(ServerClock, StepsForwardAtOnceButBackOnlyGradually) {
  struct Case {
    const char* what;
    double correctionMs;
    double errorRightAfter;  // against the corrected truth
  };
  const Case cases[] = {
      {"small step forward", 20, -20},
      {"large step forward", 400, 0},
      {"step back", -400, 400},
      {"another server's clock", -60'000, 0},
  };
  for (const Case& c : cases) {
    ServerClock clock;
    RoundTrip(clock, 0, 10, 10);
    RoundTrip(clock, 1000, 5, 5, kTrueOffsetMs + c.correctionMs);  // a shorter round trip: believed
    EXPECT_NEAR(ErrorAt(clock, 1010, kTrueOffsetMs + c.correctionMs), c.errorRightAfter, 1e-6) << c.what;
    const double caughtUp = 1010 + std::abs(c.correctionMs) / ServerClock::kSlewRate;
    EXPECT_NEAR(ErrorAt(clock, caughtUp, kTrueOffsetMs + c.correctionMs), 0.0, 1e-6) << c.what;
  }
}

TEST(ServerClock, ABestSampleLeavesTheWindowAfterItsTime) {
  ServerClock clock;
  RoundTrip(clock, 0, 1, 1);  // lucky, but from a route or a clock rate since gone
  double t = 1000;
  for (std::size_t i = 0; i < ServerClock::kWindow - 1; ++i, t += 1000) RoundTrip(clock, t, 15, 15, kTrueOffsetMs + 10);
  EXPECT_NEAR(clock.RoundTripMs(), 2.0, 1e-9) << "still in the window";
  EXPECT_NEAR(ErrorAt(clock, t, kTrueOffsetMs + 10), -10.0, 1e-6);
  RoundTrip(clock, t, 15, 15, kTrueOffsetMs + 10);
  EXPECT_NEAR(clock.RoundTripMs(), 30.0, 1e-9);
  EXPECT_NEAR(ErrorAt(clock, t + 30 + 10 / ServerClock::kSlewRate, kTrueOffsetMs + 10), 0.0, 1e-6);
}

TEST(ServerClock, ANewConnectionKeepsTheClockRunningButMeasuresAfresh) {
  ServerClock clock;
  RoundTrip(clock, 0, 1, 1);
  const double before = clock.ServerTimeAt(5000);
  clock.ForgetSamples();
  EXPECT_TRUE(clock.HasTime());
  EXPECT_GE(clock.ServerTimeAt(5001), before);
  RoundTrip(clock, 6000, 40, 40, kTrueOffsetMs + 100);  // a worse round trip than the forgotten one still counts
  EXPECT_NEAR(clock.RoundTripMs(), 80.0, 1e-9);
  EXPECT_NEAR(ErrorAt(clock, 6080, kTrueOffsetMs + 100), 0.0, 1e-6);
}

}  // namespace
}  // namespace engine::rooms
