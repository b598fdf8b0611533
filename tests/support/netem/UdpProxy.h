#pragma once
#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/support/netem/FileDescriptor.h"
#include "tests/support/netem/ImpairedLink.h"
#include "tests/support/netem/ProxySettings.h"

namespace netem {

// Forwards UDP between clients on a loopback port and one upstream server,
// through an impaired link for each direction. Every client address gets a
// socket of its own towards the upstream, so the server sees one peer per
// client; a mapping that carries nothing for the idle time-out is closed.
// One thread, epoll over the sockets, a timerfd and a signalfd.
class UdpProxy {
 public:
  explicit UdpProxy(const ProxySettings& settings);

  // Binds the listening socket and takes over SIGINT, SIGTERM and SIGUSR1.
  // Both ends must be loopback addresses. False, with `error` set, on failure.
  bool Open(std::string& error);
  Ipv4Endpoint Listening() const { return listening_; }
  // Serves until SIGINT or SIGTERM; SIGUSR1 prints the counters on stdout.
  // False, with `error` set, when the loop itself fails.
  bool Run(std::string& error);
  // One JSON line: both directions' counters and the clients'.
  std::string CountersJson() const;

 private:
  using Micros = ImpairedLink::Micros;
  struct Client {
    FileDescriptor upstream;
    sockaddr_in address{};
    Micros lastActive{0};
    Micros firstSeen{0};
  };

  Micros Now() const;
  void ReadFromClients(Micros now);
  void ReadFromUpstream(std::uint64_t id, Micros now);
  // The id of the client at `address`, opening its mapping if it is new; 0 when refused.
  std::uint64_t ClientIdFor(const sockaddr_in& address, Micros now);
  bool SendUp(std::uint64_t id, std::span<const std::uint8_t> bytes);
  bool SendDown(std::uint64_t id, std::span<const std::uint8_t> bytes);
  // Whether the client's link is in its blackhole now (what crosses it is dropped and counted).
  bool Blackholed(const Client& client, Micros now) const;
  void ExpireIdle(Micros now);
  Micros NextWake() const;
  // Sets the timer for the next wake; returns the time-out for epoll_wait (0: something is due now).
  int ArmTimer(Micros now);
  // False to stop.
  bool HandleSignals();

  ProxySettings settings_;
  ImpairedLink up_;
  ImpairedLink down_;
  FileDescriptor listen_;
  FileDescriptor epoll_;
  FileDescriptor signals_;
  FileDescriptor timer_;
  Ipv4Endpoint listening_;
  std::unordered_map<std::uint64_t, Client> clients_;
  std::unordered_map<std::uint64_t, std::uint64_t> clientIdByAddress_;
  std::uint64_t nextClientId_ = 1;
  std::uint64_t clientsOpened_ = 0;
  std::uint64_t clientsExpired_ = 0;
  std::uint64_t clientsRefused_ = 0;
  std::uint64_t blackholedUp_ = 0;
  std::uint64_t blackholedDown_ = 0;
  Micros nextSweep_{0};
  std::vector<std::uint8_t> buffer_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace netem
