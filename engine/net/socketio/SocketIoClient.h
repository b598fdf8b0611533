#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SocketIoEvent.h"
#include "SocketIoLog.h"
#include "SocketIoOptions.h"

namespace engine::net {

class SocketIoConnection;

// A Socket.IO 5 client for the default namespace, over Engine.IO 4 on a
// WebSocket (ws:// or wss://).
//
// Threads: the connection runs on the client's own thread, and the
// connected, disconnected, error and reconnect-attempt callbacks, the emit
// completions and the log sink are called there. Received events and
// acknowledgements wait in a queue until the owner's thread (the game's main
// thread) calls DispatchEvents, which runs the event handlers there. Event
// handlers are set and dispatched on that one thread.
//
// Do not destroy the client from one of its own callbacks.
class SocketIoClient {
 public:
  using ConnectedHandler = std::function<void()>;
  using DisconnectedHandler = std::function<void(const std::string& reason)>;
  using ErrorHandler = std::function<void(const std::string& message)>;
  using ReconnectAttemptHandler = std::function<void(int attempt)>;
  using EventHandler = std::function<void(const SocketIoEvent& event)>;
  using EmitCompletion = std::function<void(bool sent)>;
  using AckHandler = std::function<void(const nlohmann::ordered_json& arguments)>;

  explicit SocketIoClient(std::string serverAddress, SocketIoOptions options = {});
  // Closes cleanly when connected.
  ~SocketIoClient();

  SocketIoClient(const SocketIoClient&) = delete;
  SocketIoClient& operator=(const SocketIoClient&) = delete;

  void OnConnected(ConnectedHandler handler);
  // Reasons: "io client disconnect", "io server disconnect", "ping timeout",
  // "closed by the server" or the transport's error.
  void OnDisconnected(DisconnectedHandler handler);
  // A failed attempt to connect, or the server's refusal (its message).
  void OnError(ErrorHandler handler);
  // Before each reconnection attempt, numbered from 1 since the last connection.
  void OnReconnectAttempt(ReconnectAttemptHandler handler);
  void On(const std::string& eventName, EventHandler handler);
  void Off(const std::string& eventName);
  // Sees every received event, before its named handler.
  void OnAny(EventHandler handler);
  void SetLogSink(SocketIoLogSink sink);

  // Starts connecting and returns at once; reconnects by the options'
  // policy. Throws std::invalid_argument for an unusable server address.
  void Connect();
  // Leaves the namespace and closes the connection; no reconnection follows.
  // Emits still waiting for a connection complete with false.
  void Disconnect();
  bool IsConnected() const;

  // Sends the event with one argument, as JSON (an object stays an object).
  // Emits made while not connected go out once connected. The completion
  // runs on the client's thread: true once written to the connection.
  void Emit(const std::string& eventName, const nlohmann::ordered_json& argument, EmitCompletion completion = {});
  // As Emit, and asks the server for an acknowledgement, handed to `onAck`
  // on the main thread by DispatchEvents.
  void EmitWithAck(const std::string& eventName, const nlohmann::ordered_json& argument, AckHandler onAck,
                   EmitCompletion completion = {});
  // Answers an event whose ackId is set.
  void Acknowledge(std::int64_t ackId, const nlohmann::ordered_json& arguments);

  // Runs the handlers of everything received since the last call; returns
  // how many events and acknowledgements it delivered.
  std::size_t DispatchEvents();

 private:
  struct Callbacks {
    ConnectedHandler connected;
    DisconnectedHandler disconnected;
    ErrorHandler error;
    ReconnectAttemptHandler reconnectAttempt;
    SocketIoLogSink log;
  };

  void SendEvent(const std::string& eventName, const nlohmann::ordered_json& argument,
                 std::optional<std::int64_t> ackId, EmitCompletion completion);
  void Enqueue(std::function<void()> delivery);
  void Deliver(const SocketIoEvent& event);
  void DeliverAck(std::int64_t ackId, const nlohmann::ordered_json& arguments);
  Callbacks CopyCallbacks() const;
  void Log(SocketIoLogLevel level, const std::string& text) const;

  std::string serverAddress_;
  SocketIoOptions options_;

  mutable std::mutex callbacksMutex_;
  Callbacks callbacks_;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;

  std::mutex acksMutex_;
  std::map<std::int64_t, AckHandler> pendingAcks_;
  std::atomic<std::int64_t> nextAckId_{0};

  // Touched on the main thread only.
  std::map<std::string, EventHandler> eventHandlers_;
  EventHandler anyHandler_;

  // Last, so that it stops before the members its thread calls into.
  std::unique_ptr<SocketIoConnection> connection_;
};

}  // namespace engine::net
