#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "ReconnectBackoff.h"
#include "ServerAddress.h"
#include "SocketIoEvent.h"
#include "SocketIoLog.h"
#include "SocketIoOptions.h"
#include "SocketIoPacket.h"
#include "WebSocketTransport.h"

namespace engine::net {

// The Engine.IO and Socket.IO state machine of one client, run on its own
// thread: handshake, heartbeat, joining the default namespace, packets in
// and out, reconnection. Public members may be called from any thread; the
// listener is always called on the connection's thread.
class SocketIoConnection {
 public:
  struct Listener {
    std::function<void()> connected;
    std::function<void(const std::string& reason)> disconnected;
    std::function<void(const std::string& message)> error;
    std::function<void(int attempt)> reconnectAttempt;
    std::function<void(SocketIoEvent&& event)> event;
    std::function<void(std::int64_t ackId, nlohmann::ordered_json&& arguments)> ack;
    std::function<void(SocketIoLogLevel level, const std::string& text)> log;
  };
  using SentHandler = WebSocketTransport::SentHandler;

  SocketIoConnection(SocketIoOptions options, Listener listener);
  // Closes cleanly if connected and waits (briefly) for the thread to end.
  ~SocketIoConnection();

  SocketIoConnection(const SocketIoConnection&) = delete;
  SocketIoConnection& operator=(const SocketIoConnection&) = delete;

  // Starts connecting unless already connected or connecting.
  void Connect(ServerAddress address);
  // Leaves the namespace and closes; no reconnection follows.
  void Disconnect();
  // Sends at once when connected, otherwise once connected. The handler runs
  // on the connection's thread; false when the packet could not be sent.
  void Send(SocketIoPacket packet, SentHandler onSent);

  bool IsConnected() const { return connected_.load(); }

 private:
  enum class Phase { Idle, Opening, Joining, Connected, WaitingToReconnect };

  struct BufferedPacket {
    std::string frame;
    SentHandler onSent;
  };

  void StartConnecting(ServerAddress address);
  void StartAttempt();
  void OnFrame(std::uint64_t generation, std::string&& frame, bool binary);
  void OnOpenPacket(const std::string& data);
  void OnMessage(const std::string& text);
  void OnJoined();
  void OnRefused(const nlohmann::ordered_json& payload);
  void OnServerDisconnect();
  void ResetPingDeadline();
  void Drop(const std::string& reason);
  void TearDown(bool graceful);
  void ScheduleReconnect();
  void Leave();
  void SendNow(SocketIoPacket packet, SentHandler onSent);
  void FlushBuffer();
  void FailBuffer();
  void LogDropped(const std::string& why, const std::string& frame);
  void Log(SocketIoLogLevel level, const std::string& text) const;

  SocketIoOptions options_;
  Listener listener_;
  // The TLS context outlives the io_context, whose pending handlers may still hold transports.
  boost::asio::ssl::context tls_;
  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> workGuard_;
  boost::asio::steady_timer reconnectTimer_;
  boost::asio::steady_timer joinTimer_;
  boost::asio::steady_timer pingTimer_;
  ReconnectBackoff backoff_;

  ServerAddress address_;
  std::shared_ptr<WebSocketTransport> transport_;
  // Bumped whenever a transport is dropped, so its late callbacks are ignored.
  std::uint64_t generation_ = 0;
  Phase phase_ = Phase::Idle;
  bool userClosed_ = false;
  bool gotOpenPacket_ = false;
  std::chrono::milliseconds pingInterval_{0};
  std::chrono::milliseconds pingTimeout_{0};
  std::chrono::steady_clock::time_point pingDeadline_;
  std::deque<BufferedPacket> buffer_;
  std::atomic<bool> connected_{false};

  std::promise<void> finished_;
  std::thread thread_;
};

}  // namespace engine::net
