/*
 * Moves datagrams between loopback clients and one server on a single thread, with a delay queue
 * for each direction. Open must succeed before Run, because it creates the descriptors the loop
 * waits on. Run reads ready sockets and offers what arrives to up_ or down_; those links later
 * hand due datagrams back through SendUp and SendDown. Client ids tie it together: the same number
 * is the epoll tag, the key in clients_ and the route inside the links. Times are microseconds
 * since construction, so queue deadlines, idle checks and blackholes can be compared directly.
 */
#include "tests/support/netem/UdpProxy.h"

#include <arpa/inet.h>
#include <errno.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace netem {

namespace {

// Zero also serves as the refusal value of ClientIdFor, so a client must not be given it.
constexpr std::uint64_t kListenTag = 0;  // client ids start at 1
constexpr std::uint64_t kSignalTag = ~std::uint64_t{0};
constexpr std::uint64_t kTimerTag = ~std::uint64_t{0} - 1;
constexpr int kReadsPerWake = 64;        // so one busy socket cannot starve the others
// Larger than the biggest UDP payload over IPv4 (65507 bytes), so a read does not truncate a
// datagram.
constexpr std::size_t kMaxDatagram = 65536;

std::uint64_t AddressKey(const sockaddr_in& address) {
  return (std::uint64_t{ntohl(address.sin_addr.s_addr)} << 16) | ntohs(address.sin_port);
}

// Reads errno, so call it before another system call can overwrite the failure.
std::string SystemError(const char* what) { return fmt::format("{}: {}", what, std::strerror(errno)); }

bool Watch(int epoll, int fd, std::uint64_t tag) {
  epoll_event event{};
  // Without EPOLLET the watch is level-triggered: datagrams left behind after kReadsPerWake reads
  // make the next epoll_wait return again.
  event.events = EPOLLIN;
  event.data.u64 = tag;
  return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

// The queue depth comes separately because it is a current value, while the counters are running
// totals. Doubled braces are fmt's escape for literal ones.
std::string LinkJson(const LinkCounters& c, std::size_t queued) {
  return fmt::format(
      R"({{"in":{},"out":{},"dropped":{},"duplicated":{},"reordered":{},"overflow":{},"unsent":{},)"
      R"("bytes_in":{},"bytes_out":{},"queued":{}}})",
      c.in, c.out, c.dropped, c.duplicated, c.reordered, c.overflow, c.unsent, c.bytesIn, c.bytesOut, queued);
}

}  // namespace

// Doubling the seed gives the two directions different generators without neighbouring seeds
// sharing one: seed 1 yields 2 and 3, seed 2 yields 4 and 5. Building the links can throw
// std::invalid_argument.
UdpProxy::UdpProxy(const ProxySettings& settings)
    : settings_(settings),
      up_(settings.up, settings.limits, settings.seed * 2),
      down_(settings.down, settings.limits, settings.seed * 2 + 1),
      buffer_(kMaxDatagram),
      start_(std::chrono::steady_clock::now()) {}

UdpProxy::Micros UdpProxy::Now() const {
  return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start_);
}

bool UdpProxy::Open(std::string& error) {
  if (!settings_.listen.IsLoopback() || !settings_.upstream.IsLoopback()) {
    error = "the proxy only listens on and forwards to loopback addresses (127.0.0.0/8)";
    return false;
  }
  listen_ = FileDescriptor(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listen_.Valid()) return error = SystemError("socket"), false;
  // Room for bursts while the loop is busy (the kernel caps it at net.core.rmem_max / wmem_max).
  const int bufferBytes = 4 << 20;
  setsockopt(listen_.Get(), SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
  setsockopt(listen_.Get(), SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
  const sockaddr_in& wanted = settings_.listen.Address();
  if (bind(listen_.Get(), reinterpret_cast<const sockaddr*>(&wanted), sizeof wanted) != 0) {
    return error = SystemError(("bind " + settings_.listen.ToString()).c_str()), false;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  // With port 0 requested, the real port is known only after bind, so it is read back for
  // Listening().
  if (getsockname(listen_.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    return error = SystemError("getsockname"), false;
  }
  listening_ = Ipv4Endpoint::From(bound);

  // Signals arrive through the loop, so counters are printed from ordinary code.
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGUSR1);
  // Blocking must come with the signalfd: an unblocked SIGTERM or SIGUSR1 would take its default
  // action and end the process instead of waiting to be read.
  if (sigprocmask(SIG_BLOCK, &mask, nullptr) != 0) return error = SystemError("sigprocmask"), false;
  signals_ = FileDescriptor(signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC));
  if (!signals_.Valid()) return error = SystemError("signalfd"), false;

  timer_ = FileDescriptor(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
  if (!timer_.Valid()) return error = SystemError("timerfd_create"), false;
  epoll_ = FileDescriptor(epoll_create1(EPOLL_CLOEXEC));
  if (!epoll_.Valid()) return error = SystemError("epoll_create1"), false;
  if (!Watch(epoll_.Get(), listen_.Get(), kListenTag) || !Watch(epoll_.Get(), signals_.Get(), kSignalTag) ||
      !Watch(epoll_.Get(), timer_.Get(), kTimerTag)) {
    return error = SystemError("epoll_ctl"), false;
  }
  return true;
}

// Known addresses are looked up before the limit is checked, so a full table turns away newcomers
// but keeps serving existing clients.
std::uint64_t UdpProxy::ClientIdFor(const sockaddr_in& address, Micros now) {
  const std::uint64_t key = AddressKey(address);
  if (auto found = clientIdByAddress_.find(key); found != clientIdByAddress_.end()) return found->second;
  if (clients_.size() >= settings_.maxClients) {
    ++clientsRefused_;
    return 0;
  }
  FileDescriptor upstream(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  const sockaddr_in& server = settings_.upstream.Address();
  // Ids are not reused. A datagram still queued for an expired client therefore fails its lookup
  // instead of reaching whoever came next.
  const std::uint64_t id = nextClientId_++;
  // Connecting a UDP socket fixes its peer: send needs no address, and the kernel passes up only
  // datagrams from the server.
  if (!upstream.Valid() || connect(upstream.Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0 ||
      !Watch(epoll_.Get(), upstream.Get(), id)) {
    ++clientsRefused_;
    return 0;
  }
  // The maps change only after the socket is connected and watched, so a refusal leaves no
  // half-made entry.
  ++clientsOpened_;
  clientIdByAddress_.emplace(key, id);
  Client& client = clients_[id];
  client.upstream = std::move(upstream);
  client.address = address;
  client.lastActive = now;
  client.firstSeen = now;
  return id;
}

void UdpProxy::ReadFromClients(Micros now) {
  for (int i = 0; i < kReadsPerWake; ++i) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n =
        recvfrom(listen_.Get(), buffer_.data(), buffer_.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Zero is a valid result, an empty datagram, and is forwarded like the rest.
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      continue;
    }
    if (from.sin_family != AF_INET) continue;
    const std::uint64_t id = ClientIdFor(from, now);
    if (id == 0) continue;  // refused: too many clients, or no socket for it
    Client& client = clients_.at(id);
    // Set before the blackhole check, so a client that keeps sending into a dead link does not
    // lose its mapping.
    client.lastActive = now;
    if (Blackholed(client, now)) {
      ++blackholedUp_;
      continue;
    }
    // The span points into buffer_, which the next read overwrites; the link's queue entries hold
    // bytes of their own.
    up_.Offer(now, id, {buffer_.data(), static_cast<std::size_t>(n)});
  }
}

void UdpProxy::ReadFromUpstream(std::uint64_t id, Micros now) {
  auto found = clients_.find(id);
  if (found == clients_.end()) return;
  for (int i = 0; i < kReadsPerWake; ++i) {
    const ssize_t n = recv(found->second.upstream.Get(), buffer_.data(), buffer_.size(), 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      continue;  // an ICMP error (server not there yet) is reported once; keep reading
    }
    found->second.lastActive = now;
    if (Blackholed(found->second, now)) {
      ++blackholedDown_;
      continue;
    }
    down_.Offer(now, id, {buffer_.data(), static_cast<std::size_t>(n)});
  }
}

bool UdpProxy::Blackholed(const Client& client, Micros now) const {
  // With `after` 400 ms and `length` 800 ms, a client first seen at 5.0 s is cut off from 5.4 s up
  // to, but not including, 6.2 s.
  return settings_.blackhole.Covers(now - client.firstSeen);
}

// A datagram queued before the blackhole began and due inside it is lost with the link.
bool UdpProxy::SendUp(std::uint64_t id, std::span<const std::uint8_t> bytes) {
  // The mapping may have expired while the datagram waited; false reports that it could not be
  // handed on.
  auto found = clients_.find(id);
  if (found == clients_.end()) return false;
  // Returning true keeps a blackholed datagram from being reported to the link as a failed send.
  if (Blackholed(found->second, Now())) return ++blackholedUp_, true;
  return send(found->second.upstream.Get(), bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

bool UdpProxy::SendDown(std::uint64_t id, std::span<const std::uint8_t> bytes) {
  auto found = clients_.find(id);
  if (found == clients_.end()) return false;
  if (Blackholed(found->second, Now())) return ++blackholedDown_, true;
  const sockaddr_in& to = found->second.address;
  // Replies leave through the listening socket, so the client sees them come from the port it sent
  // to.
  return sendto(listen_.Get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(bytes.size());
}

void UdpProxy::ExpireIdle(Micros now) {
  const Micros idle = settings_.idleTimeout;
  for (auto it = clients_.begin(); it != clients_.end();) {
    if (now - it->second.lastActive < idle) {
      ++it;
      continue;
    }
    // The order matters: the descriptor and address are read from the entry, so both uses must
    // precede its erasure.
    epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, it->second.upstream.Get(), nullptr);
    clientIdByAddress_.erase(AddressKey(it->second.address));
    it = clients_.erase(it);
    ++clientsExpired_;
  }
  // Sweep a few times per time-out, so a mapping lives at most about a quarter longer.
  nextSweep_ = now + std::max<Micros>(std::chrono::milliseconds(10), idle / 4);
}

UdpProxy::Micros UdpProxy::NextWake() const {
  Micros wake = nextSweep_;
  for (const ImpairedLink* link : {&up_, &down_}) {
    if (const auto due = link->NextDue()) wake = std::min(wake, *due);
  }
  return wake;
}

int UdpProxy::ArmTimer(Micros now) {
  const Micros wait = NextWake() - now;
  // Overdue work must not reach timerfd_settime, where an all-zero value would disarm the timer.
  if (wait.count() <= 0) return 0;
  // A timer in microseconds: epoll's own time-out counts whole milliseconds, which would add up to
  // one to every delay.
  itimerspec timer{};
  // The time is relative: 2,500,300 us becomes 2 s and 500,300,000 ns. Once armed, epoll_wait may
  // block indefinitely (-1); if arming fails, a 1 ms time-out takes over.
  timer.it_value.tv_sec = static_cast<time_t>(wait.count() / 1000000);
  timer.it_value.tv_nsec = static_cast<long>(wait.count() % 1000000) * 1000;
  return timerfd_settime(timer_.Get(), 0, &timer, nullptr) == 0 ? -1 : 1;
}

bool UdpProxy::HandleSignals() {
  signalfd_siginfo info{};
  bool keepGoing = true;
  // Drains what is pending, so a SIGUSR1 waiting alongside a SIGTERM still gets its line.
  while (read(signals_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (info.ssi_signo == SIGUSR1) {
      std::printf("%s\n", CountersJson().c_str());
      std::fflush(stdout);
    } else {
      keepGoing = false;
    }
  }
  return keepGoing;
}

bool UdpProxy::Run(std::string& error) {
  std::vector<epoll_event> events(64);
  nextSweep_ = Now() + std::max<Micros>(std::chrono::milliseconds(10), settings_.idleTimeout / 4);
  for (;;) {
    const int ready = epoll_wait(epoll_.Get(), events.data(), static_cast<int>(events.size()), ArmTimer(Now()));
    if (ready < 0 && errno != EINTR) return error = SystemError("epoll_wait"), false;
    const Micros now = Now();
    for (int i = 0; i < ready; ++i) {
      const std::uint64_t tag = events[static_cast<std::size_t>(i)].data.u64;
      if (tag == kSignalTag) {
        if (!HandleSignals()) return true;
      } else if (tag == kTimerTag) {
        std::uint64_t expirations = 0;
        // Reading clears the timer's readiness. The count is unused, since the clock decides what
        // is due.
        [[maybe_unused]] const ssize_t n = read(timer_.Get(), &expirations, sizeof expirations);
      } else if (tag == kListenTag) {
        ReadFromClients(now);
      } else {
        ReadFromUpstream(tag, now);
      }
    }
    // A fresh reading lets datagrams that came due during the reads leave in this round. Sweeping
    // last gives them their mapping one final time.
    const Micros after = Now();
    up_.Release(after, [this](std::uint64_t id, std::span<const std::uint8_t> bytes) { return SendUp(id, bytes); });
    down_.Release(after, [this](std::uint64_t id, std::span<const std::uint8_t> bytes) { return SendDown(id, bytes); });
    if (after >= nextSweep_) ExpireIdle(after);
  }
}

// `active` equals `opened` minus `expired`; refused clients enter neither.
std::string UdpProxy::CountersJson() const {
  return fmt::format(
      R"({{"up":{},"down":{},"clients":{{"active":{},"opened":{},"expired":{},"refused":{}}},)"
      R"("blackholed":{{"up":{},"down":{}}}}})",
      LinkJson(up_.Counters(), up_.QueuedDatagrams()), LinkJson(down_.Counters(), down_.QueuedDatagrams()),
      clients_.size(), clientsOpened_, clientsExpired_, clientsRefused_, blackholedUp_, blackholedDown_);
}

}  // namespace netem
