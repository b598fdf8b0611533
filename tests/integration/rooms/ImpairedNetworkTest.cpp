#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "RoomServerProcess.h"
#include "TestClient.h"
#include "tests/support/netem/ImpairmentProxyProcess.h"

namespace rooms_test {
namespace {

constexpr std::uint32_t kHubView = 7;
constexpr int kCalls = 40;
constexpr int kSlowNetworkMs = 20000;  // retransmissions over 120 ms round trips take a while

// Two members of one room, both reaching the server through one proxy with a
// 120 ms round trip, 20 ms of jitter, 3 % loss each way and a few duplicated
// and held-back datagrams.
TEST(ImpairedNetwork, EveryReliableCallArrivesInOrderThroughTheProxy) {
  RoomServerProcess server({"--allow-unverified-users"});
  ASSERT_TRUE(server.Started()) << "pickleball-rooms did not start";
  netem::ImpairmentProxyProcess proxy(server.Port(), {"--delay-ms", "60", "--jitter-ms", "10", "--loss", "0.03",
                                               "--duplicate", "0.01", "--reorder", "0.02", "--seed", "3"});
  ASSERT_TRUE(proxy.Started()) << "udp-impairment-proxy did not start";

  TestClient a("a", proxy.Port()), b("b", proxy.Port());
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.connected && b.connected; }, kSlowNetworkMs));
  RoomOptions options;
  options.maxPlayers = 2;
  for (TestClient* c : {&a, &b}) {
    c->Bind(*c->client.RegisterSceneView(kHubView));
    c->client.JoinOrCreateRoom("impaired", options);
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return c->client.InRoom(); }, kSlowNetworkMs)) << c->client.UserId();
  }
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.CurrentRoom()->PlayerCount() == 2; }, kSlowNetworkMs));

  // The first call crosses the proxy twice (a to the server, the server to b): at least 2 x (60 - 10) ms.
  const auto sent = std::chrono::steady_clock::now();
  a.client.FindView(kHubView)->Rpc("Ping", RpcTarget::Others, {std::int64_t{0}});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.calls.size() == 1; }, kSlowNetworkMs));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(100));

  for (int i = 1; i < kCalls; ++i) {
    a.client.FindView(kHubView)->Rpc("Ping", RpcTarget::Others, {std::int64_t{i}});
    b.client.FindView(kHubView)->Rpc("Hit", RpcTarget::Others, {std::int64_t{i}});
    PumpFor({&a, &b}, 10);
  }
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.calls.size() == kCalls && a.calls.size() == kCalls - 1; },
                        kSlowNetworkMs))
      << "b got " << b.calls.size() << ", a got " << a.calls.size();
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(b.calls[i].method, "Ping");
    EXPECT_EQ(AsInt(b.calls[i].args.at(0)), i) << "b's calls out of order at " << i;
  }
  for (int i = 1; i < kCalls; ++i) {
    EXPECT_EQ(a.calls[i - 1].method, "Hit");
    EXPECT_EQ(AsInt(a.calls[i - 1].args.at(0)), i) << "a's calls out of order at " << i;
  }
  PumpFor({&a, &b}, 200);
  EXPECT_EQ(b.calls.size(), static_cast<std::size_t>(kCalls)) << "no call arrives twice";
  EXPECT_EQ(a.calls.size(), static_cast<std::size_t>(kCalls - 1));

  // The traffic really went through the proxy, and some of it was lost: the random choices follow
  // the order of the datagrams, not the timing, and with this seed some of the first twenty are lost.
  const nlohmann::json counters = nlohmann::json::parse(proxy.StopAndReadCounters(), nullptr, false);
  ASSERT_TRUE(counters.is_object()) << "no counters line at exit";
  EXPECT_EQ(counters["clients"]["opened"], 2);
  EXPECT_GT(counters["up"]["out"].get<int>(), kCalls);
  EXPECT_GT(counters["down"]["out"].get<int>(), kCalls);
  EXPECT_GT(counters["up"]["dropped"].get<int>() + counters["down"]["dropped"].get<int>(), 0);
  std::printf("proxy counters: %s\n", counters.dump().c_str());
}

}  // namespace
}  // namespace rooms_test
