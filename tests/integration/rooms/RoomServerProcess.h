#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rooms_test {

// A real pickleball-rooms process on loopback with ports chosen by the
// system; stopped (SIGTERM, then SIGKILL) when this goes away. The room
// ticket secret reaches it only through `environment` ("NAME=value" entries),
// never from the test's own environment.
class RoomServerProcess {
 public:
  explicit RoomServerProcess(std::vector<std::string> extraArgs = {}, std::vector<std::string> environment = {});
  ~RoomServerProcess();
  RoomServerProcess(const RoomServerProcess&) = delete;
  RoomServerProcess& operator=(const RoomServerProcess&) = delete;

  bool Started() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }
  // The counters as `pickleball-rooms --query-stats` prints them; empty without an answer.
  std::string QueryStats() const;
  // Ends the process at once, without a goodbye to its clients.
  void Kill();

 private:
  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  std::uint16_t port_ = 0;
  std::uint16_t statsPort_ = 0;
};

// A number from the stats JSON, or -1 when the field is missing.
long long StatsField(const std::string& json, const std::string& name);

}  // namespace rooms_test
