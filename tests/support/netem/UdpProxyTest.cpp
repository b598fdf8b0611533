/*
 * Exercises the proxy as a real child process, with plain loopback sockets playing the server and
 * its clients. A client sends to the proxy's port, and the server learns from the sender's port
 * which upstream socket stands for that client, then replies there. What arrived is checked first,
 * and in most tests the proxy's JSON counters then confirm how it was handled. Expiry and
 * blackhole tests run on real time, so their delays are chosen to leave slack around the moments
 * being probed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/netem/ImpairmentProxyProcess.h"

namespace netem {
namespace {

// A plain UDP socket on a loopback port of its own.
class LoopbackSocket {
 public:
  // The port stays 0, so the kernel picks a free one and tests can run side by side; Port() reads
  // it back.
  LoopbackSocket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  ~LoopbackSocket() { close(fd_); }
  // The destructor closes the descriptor, so a copy would close it twice.
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  std::uint16_t Port() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }
  void SendTo(std::uint16_t port, const std::vector<std::uint8_t>& bytes) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  struct Received {
    std::vector<std::uint8_t> bytes;
    std::uint16_t fromPort;
  };
  // Nothing means the time ran out or the read failed. An empty datagram is different: it yields a
  // Received whose bytes are empty. Expected arrivals return as soon as they land, so the long
  // default costs time only on failure.
  std::optional<Received> Receive(int timeoutMs = 2000) const {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    std::vector<std::uint8_t> buffer(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    return Received{std::move(buffer), ntohs(from.sin_port)};
  }

 private:
  int fd_;
};

// Gives a repeatable pattern that exposes shifted or mixed-up payloads: Bytes(4, 1) is 1, 32, 63,
// 94. Values wrap modulo 256.
std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 31);
  return bytes;
}

// With exceptions turned off, an empty or malformed line gives a discarded value, for which
// is_object() is false. Tests assert that before indexing.
nlohmann::json Parse(const std::string& line) { return nlohmann::json::parse(line, nullptr, false); }

TEST(UdpProxy, EachClientIsASeparatePeerOfTheServerAndGetsItsOwnRepliesUnchanged) {
  LoopbackSocket server, a, b;
  ImpairmentProxyProcess proxy(server.Port(), {});
  ASSERT_TRUE(proxy.Started());
  // An empty datagram and one near the largest UDP payload go through as they are.
  const std::vector<std::uint8_t> fromA = Bytes(60000, 1), fromB = Bytes(0, 0);
  a.SendTo(proxy.Port(), fromA);
  // Waiting for A's datagram before B sends makes it certain which upstream port belongs to which
  // client.
  const auto atServerA = server.Receive();
  ASSERT_TRUE(atServerA);
  b.SendTo(proxy.Port(), fromB);
  const auto atServerB = server.Receive();
  ASSERT_TRUE(atServerB);
  EXPECT_EQ(atServerA->bytes, fromA);
  EXPECT_EQ(atServerB->bytes, fromB);
  EXPECT_NE(atServerA->fromPort, atServerB->fromPort) << "one upstream socket per client";

  // Replies go out in the opposite order and with different sizes, so swapped routes would show in
  // the contents.
  server.SendTo(atServerB->fromPort, Bytes(100, 2));
  server.SendTo(atServerA->fromPort, Bytes(1400, 3));
  const auto atA = a.Receive(), atB = b.Receive();
  ASSERT_TRUE(atA && atB);
  EXPECT_EQ(atA->bytes, Bytes(1400, 3));
  EXPECT_EQ(atB->bytes, Bytes(100, 2));
  EXPECT_EQ(atA->fromPort, proxy.Port());

  const nlohmann::json counters = Parse(proxy.ReadCounters());
  ASSERT_TRUE(counters.is_object());
  EXPECT_EQ(counters["clients"]["active"], 2);
  EXPECT_EQ(counters["up"]["out"], 2);
  EXPECT_EQ(counters["down"]["out"], 2);
  // 60000 bytes from A plus none from B; the empty datagram still counts in `out`.
  EXPECT_EQ(counters["up"]["bytes_out"], 60000);
}

TEST(UdpProxy, ADirectionsOwnSettingOverridesTheOneForBoth) {
  LoopbackSocket server, client;
  // An explicit 0 has to win over the shared 1, so this also covers an override whose value equals
  // the field's default.
  ImpairmentProxyProcess proxy(server.Port(), {"--loss", "1", "--up-loss", "0"});
  ASSERT_TRUE(proxy.Started());
  client.SendTo(proxy.Port(), Bytes(10, 4));
  const auto atServer = server.Receive();
  ASSERT_TRUE(atServer) << "client to server keeps its own setting";
  server.SendTo(atServer->fromPort, Bytes(10, 5));
  // Proving absence means waiting out the whole time-out, hence the shorter 300 ms.
  EXPECT_FALSE(client.Receive(300)) << "server to client takes the setting for both";
  const nlohmann::json counters = Parse(proxy.StopAndReadCounters());
  ASSERT_TRUE(counters.is_object());
  EXPECT_EQ(counters["up"]["dropped"], 0);
  EXPECT_EQ(counters["down"]["dropped"], 1);
}

TEST(UdpProxy, AnIdleMappingExpiresAndTheClientComesBackAsANewPeer) {
  LoopbackSocket server, client;
  ImpairmentProxyProcess proxy(server.Port(), {"--idle-timeout-ms", "1000"});
  ASSERT_TRUE(proxy.Started());
  client.SendTo(proxy.Port(), Bytes(10, 6));
  const auto sent = std::chrono::steady_clock::now();
  const auto first = server.Receive();
  ASSERT_TRUE(first);
  nlohmann::json counters;
  // A 1000 ms time-out is swept every 250 ms, so expiry is due roughly 1.0 to 1.25 s after the
  // datagram. Polling for up to about 5 s tolerates a slow machine, and asking for counters is a
  // signal, not traffic, so it does not keep the mapping alive.
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    counters = Parse(proxy.ReadCounters());
    ASSERT_TRUE(counters.is_object());
    if (counters["clients"]["expired"] == 1) break;
  }
  EXPECT_EQ(counters["clients"]["expired"], 1);
  EXPECT_EQ(counters["clients"]["active"], 0);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1000)) << "not before its time-out";

  client.SendTo(proxy.Port(), Bytes(10, 7));
  const auto second = server.Receive();
  ASSERT_TRUE(second);
  // The returning client gets a newly opened upstream socket, which the server sees as another
  // port.
  EXPECT_NE(second->fromPort, first->fromPort);
}

// The link of each client goes dead for a while, counted from that client's own first
// datagram, and comes back on the same mapping: a client that keeps its socket is the same
// peer to the server before and after.
TEST(UdpProxy, ABlackholeDropsBothDirectionsForItsTimeThenTheSameMappingCarriesAgain) {
  LoopbackSocket server, client;
  // The link is dead from about 400 ms to 1200 ms. The probes at 600 and 1400 ms each sit 200 ms
  // past an edge.
  ImpairmentProxyProcess proxy(server.Port(), {"--blackhole-after-ms", "400", "--blackhole-for-ms", "800"});
  ASSERT_TRUE(proxy.Started());
  const auto first = std::chrono::steady_clock::now();
  client.SendTo(proxy.Port(), Bytes(10, 8));
  const auto before = server.Receive();
  ASSERT_TRUE(before) << "the link carries until the blackhole";
  server.SendTo(before->fromPort, Bytes(10, 9));
  ASSERT_TRUE(client.Receive()) << "both ways";

  // Sleeping until a point measured from `first` keeps time already spent on the exchange from
  // shifting the probe.
  std::this_thread::sleep_until(first + std::chrono::milliseconds(600));
  client.SendTo(proxy.Port(), Bytes(10, 10));
  server.SendTo(before->fromPort, Bytes(10, 11));
  // The two waits take about 400 ms together and end near 1000 ms, still inside the dead period.
  EXPECT_FALSE(server.Receive(200)) << "nothing reaches the server inside the blackhole";
  EXPECT_FALSE(client.Receive(200)) << "nothing reaches the client inside the blackhole";

  std::this_thread::sleep_until(first + std::chrono::milliseconds(1400));
  client.SendTo(proxy.Port(), Bytes(10, 12));
  const auto after = server.Receive();
  ASSERT_TRUE(after) << "the link carries again once the blackhole is over";
  EXPECT_EQ(after->bytes, Bytes(10, 12));
  EXPECT_EQ(after->fromPort, before->fromPort) << "the same mapping, so the same peer";
  server.SendTo(after->fromPort, Bytes(10, 13));
  const auto back = client.Receive();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bytes, Bytes(10, 13));

  const nlohmann::json counters = Parse(proxy.StopAndReadCounters());
  ASSERT_TRUE(counters.is_object());
  // One probe was sent each way during the dead period, so each direction counts exactly one loss.
  EXPECT_EQ(counters["blackholed"]["up"], 1);
  EXPECT_EQ(counters["blackholed"]["down"], 1);
  // A single opened mapping shows that the blackhole did not make the proxy replace the client's
  // socket.
  EXPECT_EQ(counters["clients"]["opened"], 1);
}

// A second client's blackhole starts from its own first datagram, not from the first client's.
TEST(UdpProxy, EachClientsBlackholeCountsFromItsOwnFirstDatagram) {
  LoopbackSocket server, early, late;
  // The early client is cut off from about 300 to 2300 ms. At 500 ms the late client starts its
  // own count and gets through, while the early one's next datagram is lost. The long dead period
  // leaves room for a slow run.
  ImpairmentProxyProcess proxy(server.Port(), {"--blackhole-after-ms", "300", "--blackhole-for-ms", "2000"});
  ASSERT_TRUE(proxy.Started());
  early.SendTo(proxy.Port(), Bytes(4, 1));
  ASSERT_TRUE(server.Receive());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  late.SendTo(proxy.Port(), Bytes(4, 2));
  const auto fromLate = server.Receive(500);
  ASSERT_TRUE(fromLate) << "the late client's link is still inside its first 300 ms";
  EXPECT_EQ(fromLate->bytes, Bytes(4, 2));
  early.SendTo(proxy.Port(), Bytes(4, 3));
  EXPECT_FALSE(server.Receive(200)) << "the early client's link is dead by now";
}

}  // namespace
}  // namespace netem
