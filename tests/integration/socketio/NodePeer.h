#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>

#include <nlohmann/json.hpp>

// The Socket.IO server of peer/peer.mjs, run as a child process on loopback.
// It reports as JSON lines and takes commands as JSON lines; see peer.mjs.
// The destructor always stops it.
class NodePeer {
 public:
  struct Settings {
    int port = 0;  // 0: a free port, chosen by the peer
    int pingIntervalMs = 25000;
    int pingTimeoutMs = 20000;
    std::string token;  // when set, connections must carry auth.token equal to it
    std::string tlsKeyFile;
    std::string tlsCertFile;
  };

  // Starts the peer and waits until it listens; throws std::runtime_error otherwise.
  explicit NodePeer(Settings settings);
  ~NodePeer();

  NodePeer(const NodePeer&) = delete;
  NodePeer& operator=(const NodePeer&) = delete;

  int Port() const { return port_; }
  void Send(const nlohmann::ordered_json& command);

  // Takes the first report, seen before or arriving within `timeout`, that `matches`.
  std::optional<nlohmann::ordered_json> WaitFor(const std::function<bool(const nlohmann::ordered_json&)>& matches,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::optional<nlohmann::ordered_json> WaitForType(const std::string& type,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Freezes and thaws the process (SIGSTOP, SIGCONT): it stops answering without closing anything.
  void Pause();
  void Resume();
  // Ends the process and waits for it.
  void Stop();

 private:
  void ReadReports();

  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  int port_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<nlohmann::ordered_json> reports_;
  bool ended_ = false;
};
