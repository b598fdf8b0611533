#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace pickleball::rooms {

// The operator's way to the counters: a UDP socket on 127.0.0.1 alone that
// answers every datagram with the stats JSON. It takes no peer slot, so it
// answers while the server is full, and it is out of reach from elsewhere.
class StatsEndpoint {
 public:
  StatsEndpoint() = default;
  ~StatsEndpoint();
  StatsEndpoint(const StatsEndpoint&) = delete;
  StatsEndpoint& operator=(const StatsEndpoint&) = delete;

  // Port 0 lets the system choose; Port() tells which.
  bool Open(std::uint16_t port);
  std::uint16_t Port() const { return port_; }

  // Answers the requests waiting, a bounded number per call, without blocking.
  void AnswerPending(const std::function<std::string()>& stats);

  // The client side: asks the endpoint at 127.0.0.1:port; nothing after timeoutMs.
  static std::string Query(const std::string& host, std::uint16_t port, int timeoutMs);

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace pickleball::rooms
