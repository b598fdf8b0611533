#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rooms_test {

// A real pickleball-rooms process on loopback with a port chosen by the
// system; stopped (SIGTERM, then SIGKILL) when this goes away.
class RoomServerProcess {
 public:
  explicit RoomServerProcess(std::vector<std::string> extraArgs = {});
  ~RoomServerProcess();
  RoomServerProcess(const RoomServerProcess&) = delete;
  RoomServerProcess& operator=(const RoomServerProcess&) = delete;

  bool Started() const { return port_ != 0; }
  std::uint16_t Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace rooms_test
