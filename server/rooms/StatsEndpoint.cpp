/*
 * Answers stats requests over loopback UDP and, in Query, asks for them. Open must succeed before
 * AnswerPending is of use; after that the owner calls AnswerPending repeatedly, and each call
 * empties some of the socket's queue. The request's content is not looked at, and the stats
 * callback runs anew for each answer. Query shares no state with an endpoint: it opens and closes
 * a socket of its own.
 */
#include "server/rooms/StatsEndpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace pickleball::rooms {

namespace {

// Bounds the time one call can take, however many requests are waiting.
constexpr int kAnswersPerCall = 16;
// 61440 bytes, below the 65507 a UDP datagram over IPv4 can carry; longer stats are cut off.
constexpr std::size_t kMaxReply = 60 * 1024;

}  // namespace

StatsEndpoint::~StatsEndpoint() {
  if (fd_ >= 0) close(fd_);
}

bool StatsEndpoint::Open(std::uint16_t port) {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  socklen_t length = sizeof address;
  // Reads back the port actually bound, which differs from the argument when that is 0.
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  port_ = ntohs(address.sin_port);
  return true;
}

void StatsEndpoint::AnswerPending(const std::function<std::string()>& stats) {
  if (fd_ < 0) return;
  for (int i = 0; i < kAnswersPerCall; ++i) {
    char request[64];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // The socket does not block, so an empty queue gives -1 and ends the loop.
    if (recvfrom(fd_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length) < 0) return;
    const std::string reply = stats().substr(0, kMaxReply);
    sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from), length);
  }
}

// The host must be a dotted IPv4 address, as no name is looked up. A bad address and a missing
// answer both give an empty string.
std::string StatsEndpoint::Query(const std::string& host, std::uint16_t port, int timeoutMs) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  std::string reply;
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A datagram can be lost even on loopback: asked again every 200 ms.
    while (reply.empty() && std::chrono::steady_clock::now() < deadline) {
      static constexpr char kRequest[] = "stats";
      sendto(fd, kRequest, sizeof kRequest - 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buffer[kMaxReply];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) reply.assign(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return reply;
}

}  // namespace pickleball::rooms
