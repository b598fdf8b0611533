#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace netem {

// A real udp-impairment-proxy in front of a server on loopback, on a port the
// system chooses, for tests; stopped (SIGTERM, then SIGKILL) when this goes away.
class ImpairmentProxyProcess {
 public:
  ImpairmentProxyProcess(std::uint16_t upstreamPort, std::vector<std::string> impairmentArgs);
  ~ImpairmentProxyProcess();
  ImpairmentProxyProcess(const ImpairmentProxyProcess&) = delete;
  ImpairmentProxyProcess& operator=(const ImpairmentProxyProcess&) = delete;

  bool Started() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }
  // The counters line the proxy prints on SIGUSR1 (empty if none came).
  std::string ReadCounters();
  // Stops the proxy and returns the counters line it prints as it exits (empty if none came).
  std::string StopAndReadCounters();

 private:
  // Reads stdout until a line ends or the time is up; returns what was read.
  std::string ReadLine(int timeoutMs);

  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  std::string pending_;
  std::uint16_t port_ = 0;
};

}  // namespace netem
