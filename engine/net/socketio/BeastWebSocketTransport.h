/*
 * Declares a transport whose private methods are the steps of opening, reading, writing and
 * closing, each entered from a public call or from the completion of an earlier step. The flags
 * record how far the connection has come, and nearly all steps consult them before going on,
 * because a completion may arrive after the state has changed.
 */
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "WebSocketTransport.h"

namespace engine::net {

// WebSocketTransport over Boost.Beast; `Secure` adds TLS with the server's
// certificate checked against its host name.
template <bool Secure>
class BeastWebSocketTransport final : public WebSocketTransport,
                                      public std::enable_shared_from_this<BeastWebSocketTransport<Secure>> {
 public:
  BeastWebSocketTransport(boost::asio::io_context& io, boost::asio::ssl::context& tls, ServerAddress address,
                          Settings settings);

  void Open(const std::string& target, OpenHandler onOpen) override;
  void StartReading(FrameHandler onFrame, ClosedHandler onClosed) override;
  void Send(std::string frame, SentHandler onSent) override;
  void Close(std::chrono::milliseconds limit, std::function<void()> onClosed) override;
  void Abort() override;

 private:
  using NextLayer = std::conditional_t<Secure, boost::beast::ssl_stream<boost::beast::tcp_stream>,
                                       boost::beast::tcp_stream>;
  using Stream = boost::beast::websocket::stream<NextLayer>;

  // A frame and its callback stay together until the write ends, since the write reads directly
  // from the string.
  struct QueuedFrame {
    std::string frame;
    SentHandler onSent;
  };

  void OnResolved(const boost::system::error_code& error, const boost::asio::ip::tcp::resolver::results_type& results);
  void OnTcpConnected(const boost::system::error_code& error);
  void StartWebSocketHandshake();
  void FinishOpen(const boost::system::error_code& error);
  void ReadNext();
  void WriteNext();
  void StartCloseHandshake();
  void FinishClose();
  void FailQueuedFrames();
  void ReportClosed(const std::string& reason);

  boost::asio::ip::tcp::resolver resolver_;
  // Filled by the constructor and never emptied, so handlers that run after an abort can still
  // reach it.
  std::optional<Stream> stream_;
  boost::asio::steady_timer openTimer_;
  boost::asio::steady_timer closeTimer_;
  ServerAddress address_;
  Settings settings_;
  std::string target_;
  OpenHandler onOpen_;
  FrameHandler onFrame_;
  ClosedHandler onClosed_;
  std::function<void()> onCloseDone_;
  boost::beast::flat_buffer readBuffer_;
  // While writing_ is set, the front element belongs to the running write and must not be moved or
  // removed.
  std::deque<QueuedFrame> queue_;
  // True from a successful handshake until the connection is aborted or reported closed.
  bool open_ = false;
  bool timedOut_ = false;
  bool aborted_ = false;
  bool writing_ = false;
  // Set by Close and stops new frames, whereas closing_ is set later, once the queue has drained
  // and the close handshake begins.
  bool closeRequested_ = false;
  bool closing_ = false;
  bool closedReported_ = false;
};

}  // namespace engine::net
