#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include "ServerAddress.h"

namespace engine::net {

// One WebSocket connection to a server, plain or over TLS. Every member is
// called on the thread that runs the io_context, and every handler runs
// there too. Handlers keep the transport alive while they are pending.
class WebSocketTransport {
 public:
  // An empty error means success.
  using OpenHandler = std::function<void(const std::string& error)>;
  using FrameHandler = std::function<void(std::string&& frame, bool binary)>;
  // Called once when reading stops for good (closed by the peer, failed or aborted).
  using ClosedHandler = std::function<void(const std::string& reason)>;
  using SentHandler = std::function<void(bool sent)>;

  struct Settings {
    std::chrono::milliseconds openTimeout{20000};
    std::size_t maxMessageBytes = 16 * 1024 * 1024;
  };

  // `tls` is used only for a secure address and must outlive the transport.
  static std::shared_ptr<WebSocketTransport> Create(boost::asio::io_context& io, boost::asio::ssl::context& tls,
                                                    const ServerAddress& address, const Settings& settings);

  virtual ~WebSocketTransport() = default;

  // Resolves, connects, runs the TLS handshake when secure and the WebSocket
  // handshake for `target` (path and query).
  virtual void Open(const std::string& target, OpenHandler onOpen) = 0;
  // Reads frames until the connection ends.
  virtual void StartReading(FrameHandler onFrame, ClosedHandler onClosed) = 0;
  // Queues a text frame; frames go out in order.
  virtual void Send(std::string frame, SentHandler onSent = {}) = 0;
  // Sends what is queued, then the close handshake; gives up after `limit`.
  virtual void Close(std::chrono::milliseconds limit, std::function<void()> onClosed = {}) = 0;
  // Drops the connection at once; pending operations end with an error.
  virtual void Abort() = 0;
};

}  // namespace engine::net
