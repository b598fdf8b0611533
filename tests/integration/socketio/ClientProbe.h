#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/socketio/SocketIoClient.h"

// What a SocketIoClient reported on its own thread.
struct ProbeRecords {
  int connected = 0;
  std::vector<std::string> disconnects;
  std::vector<std::string> errors;
  std::vector<int> attempts;
  std::vector<std::string> logs;
};

// Records a client's reports so a test can wait for them with a bound. The
// records are shared with the callbacks, which may outlive the probe while
// the client closes.
class ClientProbe {
 public:
  explicit ClientProbe(engine::net::SocketIoClient& client) : shared_(std::make_shared<Shared>()) {
    auto shared = shared_;
    client.OnConnected([shared] { shared->Record([](ProbeRecords& r) { ++r.connected; }); });
    client.OnDisconnected([shared](const std::string& reason) {
      shared->Record([&](ProbeRecords& r) { r.disconnects.push_back(reason); });
    });
    client.OnError([shared](const std::string& message) {
      shared->Record([&](ProbeRecords& r) { r.errors.push_back(message); });
    });
    client.OnReconnectAttempt([shared](int attempt) {
      shared->Record([&](ProbeRecords& r) { r.attempts.push_back(attempt); });
    });
    client.SetLogSink([shared](engine::net::SocketIoLogLevel level, const std::string& text) {
      shared->Record([&](ProbeRecords& r) {
        r.logs.push_back(std::string(engine::net::SocketIoLogLevelName(level)) + ": " + text);
      });
    });
  }

  // Waits until `holds` is true of the records; false after `timeout`.
  bool WaitUntil(const std::function<bool(const ProbeRecords&)>& holds,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout, [&] { return holds(shared_->records); });
  }

  // A copy of the records as they are now.
  ProbeRecords Records() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->records;
  }

 private:
  struct Shared {
    template <class Change>
    void Record(Change change) {
      std::lock_guard lock(mutex);
      change(records);
      changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    ProbeRecords records;
  };

  std::shared_ptr<Shared> shared_;
};
