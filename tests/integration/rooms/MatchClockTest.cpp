// The server's clock as two clients see it, one of them far away.
#include <gtest/gtest.h>

#include <cmath>

#include "RoomServerProcess.h"
#include "TestClient.h"
#include "tests/support/netem/ImpairmentProxyProcess.h"

namespace rooms_test {
namespace {

constexpr std::uint32_t kHubView = 7;
constexpr int kSlowNetworkMs = 20000;

// `far` reaches the server through a proxy with a 120 ms round trip and some
// jitter, `near` directly; each must still read the same server time.
TEST(MatchClock, ClientsNearAndFarAgreeOnTheServersTime) {
  RoomServerProcess server({"--allow-unverified-users"});
  ASSERT_TRUE(server.Started()) << "pickleball-rooms did not start";
  netem::ImpairmentProxyProcess proxy(server.Port(), {"--delay-ms", "60", "--jitter-ms", "5", "--seed", "11"});
  ASSERT_TRUE(proxy.Started()) << "udp-impairment-proxy did not start";

  TestClient far("far", proxy.Port()), near("near", server.Port());
  EXPECT_FALSE(far.client.HasServerTime());
  ASSERT_TRUE(PumpUntil({&far, &near}, [&] { return far.connected && near.connected; }, kSlowNetworkMs));
  ASSERT_TRUE(PumpUntil({&far, &near}, [&] { return far.client.HasServerTime() && near.client.HasServerTime(); },
                        kSlowNetworkMs));
  PumpFor({&far, &near}, 1200);  // the quick samples of the first second

  EXPECT_GT(far.client.RoundTripMs(), 110.0);
  EXPECT_LT(far.client.RoundTripMs(), 160.0);
  EXPECT_LT(near.client.RoundTripMs(), 20.0);

  double worst = 0, lastFar = 0, lastNear = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);  // takes in a slow sample or two
  while (std::chrono::steady_clock::now() < until) {
    PumpFor({&far, &near}, 20);
    const double f = far.client.ServerTimeMs(), n = near.client.ServerTimeMs();
    worst = std::max(worst, std::abs(f - n));
    EXPECT_GE(f, lastFar) << "far's clock went back";
    EXPECT_GE(n, lastNear) << "near's clock went back";
    lastFar = f, lastNear = n;
  }
  EXPECT_LT(worst, 5.0) << "the two clients' server times drifted apart";
  std::printf("worst disagreement %.2f ms; round trips far %.1f ms, near %.1f ms\n", worst,
              far.client.RoundTripMs(), near.client.RoundTripMs());

  // A relayed call carries the server's time of relay on the same clock: after far sent it
  // (by about the one way to the server), before near got it.
  RoomOptions options;
  options.maxPlayers = 2;
  for (TestClient* c : {&far, &near}) {
    c->Bind(*c->client.RegisterSceneView(kHubView));
    c->client.JoinOrCreateRoom("clock", options);
    ASSERT_TRUE(PumpUntil({&far, &near}, [&] { return c->client.InRoom(); }, kSlowNetworkMs));
  }
  ASSERT_TRUE(PumpUntil({&far, &near}, [&] { return far.client.CurrentRoom()->PlayerCount() == 2; }, kSlowNetworkMs));
  const double sentAt = far.client.ServerTimeMs();
  far.client.FindView(kHubView)->Rpc("Ping", RpcTarget::Others);
  ASSERT_TRUE(PumpUntil({&far, &near}, [&] { return !near.calls.empty(); }, kSlowNetworkMs));
  const double receivedAt = near.client.ServerTimeMs();
  const double stamp = near.calls.front().serverTimeMs;
  EXPECT_GT(stamp - sentAt, 45.0);
  EXPECT_LT(stamp - sentAt, 100.0);
  EXPECT_GE(receivedAt - stamp, -3.0);
  EXPECT_LT(receivedAt - stamp, 20.0);
}

}  // namespace
}  // namespace rooms_test
