/*
 * Runs a real room server process and connects to it over loopback to check how connections end,
 * are refused or survive: silence, a killed server, a deliberate leave, full limits, a flood of
 * forged requests and a member that stops reading. The clients here advance while they are pumped,
 * so leaving one out of PumpUntil or PumpFor makes it fall silent. Raw peers, bare ENet hosts and
 * hand-made datagrams stand in where a client must vanish, be refused or never finish its
 * handshake. Each server is started before its port is read, and time limits are measured from
 * just before or after the event that starts the wait.
 */
#include <arpa/inet.h>
#include <enet/protocol.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "RawPeer.h"
#include "RoomServerProcess.h"
#include "TestClient.h"

namespace rooms_test {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Returns a client that has joined "court", with scene view 7 bound before the join so that it is
// ready for the first traffic in the room. Failures are recorded with EXPECT, because ASSERT
// cannot be used in a function that returns a value, so the client comes back even if a step
// failed.
std::unique_ptr<TestClient> InCourt(const std::string& userId, std::uint16_t port,
                                    std::uint32_t peerTimeoutMs = 10000) {
  auto c = std::make_unique<TestClient>(userId, port, "", peerTimeoutMs);
  EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->connected; })) << userId;
  c->Bind(*c->client.RegisterSceneView(7));
  RoomOptions options;
  options.maxPlayers = 4;
  c->client.JoinOrCreateRoom("court", options);
  EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->client.InRoom(); })) << userId;
  return c;
}

TEST(Connection, AVanishedClientIsGivenUpAfterThePeerTimeoutAndNotBefore) {
  RoomServerProcess server({"--allow-unverified-users", "--peer-timeout-ms", "3000"});
  ASSERT_TRUE(server.Started());
  auto a = InCourt("a", server.Port());
  RawPeer ghost(server.Port());
  ghost.Send(HelloMsg{"ghost", ""});
  ASSERT_TRUE(ghost.WaitFor(MessageType::Welcome));
  ghost.Send(JoinRoomMsg{"court"});
  ASSERT_TRUE(ghost.WaitFor(MessageType::JoinedRoom));
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->entered.size() == 1; }));

  // Gives the ghost a moment to handle traffic still on its way, so that its silence begins at
  // Vanish().
  ghost.Pump(50);
  ghost.Vanish();
  const auto vanished = Clock::now();
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !a->left.empty(); }, 8000));
  const double after = SecondsSince(vanished);
  // The timeout is 3 seconds; the limits allow half a second below it and 0.6 above.
  EXPECT_GE(after, 2.5) << "given up before --peer-timeout-ms";
  EXPECT_LE(after, 3.6);
}

TEST(Connection, AClientReportsALostServiceWithinItsTimeout) {
  RoomServerProcess server({"--allow-unverified-users"});
  ASSERT_TRUE(server.Started());
  TestClient c("a", server.Port(), "", 2000);
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.connected; }));
  // A killed process sends no goodbye, so the client can tell only from the silence, after its own
  // 2000 ms.
  server.Kill();
  const auto killed = Clock::now();
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.disconnected.has_value(); }, 6000));
  EXPECT_EQ(*c.disconnected, DisconnectReason::Timeout);
  EXPECT_LE(SecondsSince(killed), 2.6);
}

TEST(Connection, AMemberLosingTheServiceLeavesItsRoomAndHearsWhyWithinItsTimeout) {
  RoomServerProcess server({"--allow-unverified-users"});
  ASSERT_TRUE(server.Started());
  auto a = InCourt("a", server.Port(), 2000);
  a->writer = [](SerializationStream& s) { s.SendNext(1); };
  NetworkView* court = a->client.FindView(7);
  ASSERT_NE(court, nullptr);
  PumpFor({a.get()}, 200);
  std::vector<std::string> order;
  a->client.callbacks.onLeftRoom = [&] { order.push_back("left room"); };
  // Assigning the callback replaces any earlier one, so it has to set a->disconnected itself; the
  // wait below depends on that.
  a->client.callbacks.onDisconnected = [&](DisconnectReason r) {
    order.push_back("disconnected");
    a->disconnected = r;
  };

  server.Kill();
  const auto killed = Clock::now();
  // Streams and remote calls keep going out meanwhile, as in a match.
  ASSERT_TRUE(PumpUntil({a.get()}, [&] {
    if (a->client.InRoom()) court->Rpc("Ping", RpcTarget::Others);
    return a->disconnected.has_value();
  }, 6000));
  EXPECT_LE(SecondsSince(killed), 2.6);
  EXPECT_EQ(*a->disconnected, DisconnectReason::Timeout);
  EXPECT_EQ(order, (std::vector<std::string>{"left room", "disconnected"}));
  EXPECT_FALSE(a->client.InRoom());
  EXPECT_EQ(a->client.CurrentRoom(), nullptr);
}

TEST(Connection, AServiceThatNeverAnswersTheHandshakeIsReportedAtTheTimeout) {
  // A UDP port that takes every datagram and answers none.
  const int silent = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so the system picks a free one and getsockname() reads it back.
  // Binding matters: a datagram to an unbound port can draw an ICMP error, which is an answer of a
  // kind.
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);

  const auto started = Clock::now();
  TestClient c("a", ntohs(address.sin_port), "", 2000);
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.disconnected.has_value(); }, 8000));
  EXPECT_GE(SecondsSince(started), 1.9);
  EXPECT_LE(SecondsSince(started), 2.6);
  EXPECT_EQ(*c.disconnected, DisconnectReason::Timeout);
  EXPECT_FALSE(c.connected);
  close(silent);
}

TEST(Connection, LeavingTheServiceLeavesTheRoomAndSaysTheClientLeft) {
  RoomServerProcess server({"--allow-unverified-users"});
  ASSERT_TRUE(server.Started());
  auto a = InCourt("a", server.Port());
  a->client.Disconnect();
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->disconnected.has_value(); }));
  EXPECT_EQ(*a->disconnected, DisconnectReason::ClientLeft);
  EXPECT_TRUE(a->leftRoom);

  // Given up while still connecting, too.
  TestClient b("b", server.Port());
  // Called before b is pumped even once, so the handshake has had no chance to complete.
  b.client.Disconnect();
  ASSERT_TRUE(PumpUntil({&b}, [&] { return b.disconnected.has_value(); }));
  EXPECT_EQ(*b.disconnected, DisconnectReason::ClientLeft);
  EXPECT_FALSE(b.connected);
}

TEST(Connection, EveryConnectionOverALimitIsToldWhyAndTheOperatorStillGetsIn) {
  RoomServerProcess server({"--allow-unverified-users", "--max-peers", "4", "--max-peers-per-address", "2"});
  ASSERT_TRUE(server.Started());
  RawPeer first(server.Port(), "127.0.0.2"), second(server.Port(), "127.0.0.2");
  // Two of the four places are taken at this point, so the refusal can come only from the limit of
  // two per address, and the reason has to say so.
  RawPeer thirdFromThere(server.Port(), "127.0.0.2");
  thirdFromThere.Pump(200);
  EXPECT_TRUE(thirdFromThere.Disconnected());
  EXPECT_EQ(static_cast<DisconnectReason>(thirdFromThere.DisconnectData()), DisconnectReason::TooManyFromAddress);
  RawPeer third(server.Port()), fourth(server.Port());
  for (RawPeer* p : {&first, &second, &third, &fourth}) {
    p->Pump(50);
    EXPECT_TRUE(p->Connected() && !p->Disconnected());
  }

  // Further clients, all at once and from addresses of their own, each get a clean "server full".
  struct Attempt {
    ENetHost* host = nullptr;
    std::optional<DisconnectReason> refusal;
  };
  std::vector<Attempt> over(12);
  for (std::size_t i = 0; i < over.size(); ++i) {
    ENetAddress local{}, target{};
    enet_address_set_host_ip(&local, ("127.0.1." + std::to_string(i + 1)).c_str());
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = server.Port();
    over[i].host = enet_host_create(&local, 1, kChannelCount, 0, 0);
    ASSERT_NE(over[i].host, nullptr);
    enet_host_connect(over[i].host, &target, kChannelCount, 0);
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(1000);
  auto answered = [&] { return std::all_of(over.begin(), over.end(), [](const Attempt& a) { return a.refusal.has_value(); }); };
  while (!answered() && Clock::now() < deadline) {
    for (Attempt& a : over) {
      // A zero timeout keeps one host from holding up the others, and the inner loop drains all
      // its waiting events. The reason for the refusal travels in the disconnect event's data.
      ENetEvent e;
      while (enet_host_service(a.host, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_DISCONNECT) a.refusal = static_cast<DisconnectReason>(e.data);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (Attempt& a : over) {
    EXPECT_EQ(a.refusal, DisconnectReason::ServerFull);
    enet_host_destroy(a.host);
  }
  const std::string stats = server.QueryStats();
  EXPECT_EQ(StatsField(stats, "peers"), 4) << stats;
  EXPECT_EQ(StatsField(stats, "connectionsRefused"), 13) << stats;
}

// An ENet connection request that no handshake will follow.
std::vector<std::uint8_t> ForgedConnect(std::uint32_t connectId) {
  std::vector<std::uint8_t> datagram = {0x8f, 0xff, 0x00, 0x00};  // no peer id yet, a send time
  ENetProtocolConnect c{};
  c.header.command = static_cast<std::uint8_t>(ENET_PROTOCOL_COMMAND_CONNECT) |
                     static_cast<std::uint8_t>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
  c.header.channelID = 0xff;
  c.header.reliableSequenceNumber = htons(1);
  c.incomingSessionID = c.outgoingSessionID = 0xff;
  c.mtu = htonl(1392);
  c.windowSize = htonl(32768);
  c.channelCount = htonl(2);
  c.packetThrottleInterval = htonl(5000);
  c.packetThrottleAcceleration = c.packetThrottleDeceleration = htonl(2);
  c.connectID = connectId;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&c);
  datagram.insert(datagram.end(), bytes, bytes + sizeof c);
  return datagram;
}

TEST(Connection, ForgedConnectionRequestsLockNobodyOut) {
  RoomServerProcess server({"--allow-unverified-users", "--max-peers", "50", "--handshake-timeout-ms", "1000"});
  ASSERT_TRUE(server.Started());
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(server.Port());
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from), 0);
  for (std::uint32_t i = 0; i < 1000; ++i) {
    // All requests leave from one address and port, so each needs its own id: ENet ignores a
    // repeat of the same address, port and id as a duplicate.
    const std::vector<std::uint8_t> d = ForgedConnect(0x5000 + i);
    sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (i % 100 == 99) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // within the socket's buffer
  }

  TestClient player("player", server.Port());
  EXPECT_TRUE(PumpUntil({&player}, [&] { return player.connected; }, 2000)) << "a forged flood locked the player out";
  // Outlasts the 1000 ms handshake timeout by half a second, so that forged requests still holding
  // a place have expired before the counters are read.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::string stats = server.QueryStats();
  EXPECT_GE(StatsField(stats, "halfOpenRefused"), 900) << stats;
  EXPECT_GE(StatsField(stats, "halfOpenExpired"), 4) << stats;
  close(fd);
}

TEST(Connection, AMemberThatStopsReadingIsDroppedAndTheRoomGoesOn) {
  // The queue limit is 512 KiB. The peer timeout is set to a minute, far beyond the test's waits,
  // so that the stalled member is dropped for its queue and not for its silence.
  RoomServerProcess server({"--allow-unverified-users", "--max-queued-bytes-per-peer", "524288", "--peer-timeout-ms",
                            "60000"});
  ASSERT_TRUE(server.Started());
  // The three join one after another, so `a` is first in the room and sees both others enter.
  auto a = InCourt("a", server.Port()), stalled = InCourt("stalled", server.Port()), c = InCourt("c", server.Port());
  ASSERT_TRUE(PumpUntil({a.get(), stalled.get(), c.get()}, [&] { return a->entered.size() == 2; }));
  const std::int32_t stalledActor = stalled->client.LocalActorNumber();

  // From here on `stalled` is never serviced: it acknowledges nothing.
  const std::string payload(15 * 1024, 'x');
  constexpr int kCalls = 150;
  // A burst of 20 calls carries 20 * 15360 = 307200 bytes, under the limit, and `c` gets 100 ms to
  // take it in. For `stalled` nothing drains, so the 35th call takes the payload past 524288
  // bytes.
  for (int sent = 0; sent < kCalls;) {
    for (int k = 0; k < 20 && sent < kCalls; ++k, ++sent) {
      a->client.FindView(7)->Rpc("Ping", RpcTarget::Others, {payload});
    }
    PumpFor({a.get(), c.get()}, 100);
  }
  ASSERT_TRUE(PumpUntil({a.get(), c.get()}, [&] { return !a->left.empty() && c->calls.size() == kCalls; }, 6000))
      << "left: " << a->left.size() << ", calls reaching the reader: " << c->calls.size();
  EXPECT_EQ(a->left.front().actorNumber, stalledActor);
  EXPECT_FALSE(a->disconnected.has_value());
  // Exactly one drop: the member that kept reading received the same calls and must not be
  // counted.
  EXPECT_EQ(StatsField(server.QueryStats(), "slowPeersDropped"), 1);
}

}  // namespace
}  // namespace rooms_test
