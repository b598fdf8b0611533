#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// A member whose link goes dead long enough for both ends to give the connection up keeps
// its room and its objects, connects again once the link is back (the same socket, so the
// same mapping through the proxy) and rejoins as the same actor, with the very same objects;
// the other member saw it inactive meanwhile and never lost its object.
TEST(ImpairedNetwork, AMemberWhoseLinkWentDeadRejoinsAsItselfWithItsObjectsKept) {
  constexpr int kTimeoutMs = 1500;
  RoomServerProcess server({"--allow-unverified-users", "--peer-timeout-ms", std::to_string(kTimeoutMs)});
  ASSERT_TRUE(server.Started()) << "pickleball-rooms did not start";
  TestClient a("a", server.Port(), {}, kTimeoutMs);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.connected; }));
  RoomOptions options;
  options.maxPlayers = 2;
  options.playerTtlMs = 20000;
  a.Bind(*a.client.RegisterSceneView(kHubView));
  a.client.JoinOrCreateRoom("dead-link", options);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));

  netem::ImpairmentProxyProcess proxy(server.Port(), {"--blackhole-after-ms", "1500", "--blackhole-for-ms", "3500"});
  ASSERT_TRUE(proxy.Started()) << "udp-impairment-proxy did not start";
  TestClient b("b", proxy.Port(), {}, kTimeoutMs);
  b.client.KeepRoomOnTimeout(true);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.connected; }));
  b.Bind(*b.client.RegisterSceneView(kHubView));
  b.client.JoinRoom("dead-link");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom(); }));
  const std::int32_t bActor = b.client.LocalActorNumber();
  const std::uint32_t bView = b.client.Instantiate("MultiplayerCharacters/TeamB/male_1", Vec3{}, Quat{})->ViewId();
  const std::uint32_t ballView = a.client.InstantiateRoomObject("Ball", Vec3{}, Quat{})->ViewId();
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.client.FindView(bView) && b.client.FindView(ballView); }));

  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.disconnected.has_value() && !a.left.empty(); }, 8000));
  EXPECT_EQ(*b.disconnected, DisconnectReason::Timeout);
  EXPECT_TRUE(b.client.RoomKeptForRejoin());
  EXPECT_FALSE(b.leftRoom) << "the room is kept, not left";
  EXPECT_FALSE(b.client.InRoom());
  ASSERT_NE(b.client.CurrentRoom(), nullptr);
  EXPECT_TRUE(b.destroyedViews.empty()) << "no object goes with the connection";
  EXPECT_TRUE(a.left[0].isInactive);
  EXPECT_NE(a.client.FindView(bView), nullptr);

  // Connection attempts inside the blackhole time out and keep the room too.
  b.connected = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(12000);
  while (!b.connected && std::chrono::steady_clock::now() < deadline) {
    if (b.client.GetState() == RoomClient::State::Disconnected) b.client.Connect("127.0.0.1", proxy.Port(), "b");
    PumpFor({&a, &b}, 50);
  }
  ASSERT_TRUE(b.connected) << "no connection once the link was back";
  EXPECT_TRUE(b.client.RoomKeptForRejoin());
  const std::size_t createdBefore = b.createdViews.size();
  ASSERT_TRUE(b.client.RejoinRoom());
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.entered.size() == 2; }));
  EXPECT_FALSE(b.client.RoomKeptForRejoin());
  EXPECT_EQ(b.client.LocalActorNumber(), bActor);
  EXPECT_EQ(a.entered.back().actorNumber, bActor);
  EXPECT_TRUE(b.destroyedViews.empty());
  EXPECT_EQ(b.createdViews.size(), createdBefore) << "the kept objects are not made a second time";
  ASSERT_NE(b.client.FindView(bView), nullptr);
  EXPECT_TRUE(b.client.FindView(bView)->IsMine());
  ASSERT_NE(b.client.FindView(ballView), nullptr);

  a.client.FindView(kHubView)->Rpc("Ping", RpcTarget::Others, {std::int64_t{1}});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.calls.empty(); })) << "calls reach the member who came back";
}

// Leaving a room kept after a lost connection gives it up at once, objects and all.
TEST(ImpairedNetwork, LeavingARoomKeptForARejoinGivesItUp) {
  constexpr int kTimeoutMs = 1000;
  RoomServerProcess server({"--allow-unverified-users", "--peer-timeout-ms", std::to_string(kTimeoutMs)});
  ASSERT_TRUE(server.Started()) << "pickleball-rooms did not start";
  netem::ImpairmentProxyProcess proxy(server.Port(), {"--blackhole-after-ms", "800", "--blackhole-for-ms", "60000"});
  ASSERT_TRUE(proxy.Started()) << "udp-impairment-proxy did not start";
  TestClient b("b", proxy.Port(), {}, kTimeoutMs);
  b.client.KeepRoomOnTimeout(true);
  ASSERT_TRUE(PumpUntil({&b}, [&] { return b.connected; }));
  RoomOptions options;
  options.maxPlayers = 2;
  options.playerTtlMs = 20000;
  b.client.JoinOrCreateRoom("given-up", options);
  ASSERT_TRUE(PumpUntil({&b}, [&] { return b.client.InRoom(); }));
  const std::uint32_t view = b.client.Instantiate("MultiplayerCharacters/TeamA/male_1", Vec3{}, Quat{})->ViewId();
  ASSERT_TRUE(PumpUntil({&b}, [&] { return b.disconnected.has_value(); }, 5000));
  ASSERT_TRUE(b.client.RoomKeptForRejoin());

  b.client.LeaveRoom();
  EXPECT_TRUE(b.leftRoom);
  EXPECT_FALSE(b.client.RoomKeptForRejoin());
  EXPECT_EQ(b.client.CurrentRoom(), nullptr);
  EXPECT_EQ(b.destroyedViews, std::vector<std::uint32_t>{view});
  EXPECT_FALSE(b.client.RejoinRoom()) << "nothing left to go back to";
}

}  // namespace
}  // namespace rooms_test
