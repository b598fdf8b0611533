/*
 * Runs one WebSocket connection as a chain of asynchronous steps, where the handler of one step
 * starts the next: resolve, TCP connect, TLS handshake if secure, WebSocket handshake, then a read
 * loop beside a queued write loop. Handlers hold a shared_ptr to the transport, so it outlives its
 * pending operations and must itself be owned by a shared_ptr. FinishOpen, ReportClosed and
 * FinishClose tell the owner how things ended, and they clear the stored callback before calling
 * it. The flags and the queue have no lock, so calls and handlers must not overlap.
 */
#include "BeastWebSocketTransport.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

std::shared_ptr<WebSocketTransport> WebSocketTransport::Create(asio::io_context& io, asio::ssl::context& tls,
                                                               const ServerAddress& address,
                                                               const Settings& settings) {
  if (address.secure) {
    return std::make_shared<BeastWebSocketTransport<true>>(io, tls, address, settings);
  }
  return std::make_shared<BeastWebSocketTransport<false>>(io, tls, address, settings);
}

template <bool Secure>
BeastWebSocketTransport<Secure>::BeastWebSocketTransport(asio::io_context& io, asio::ssl::context& tls,
                                                         ServerAddress address, Settings settings)
    : resolver_(io), openTimer_(io), closeTimer_(io), address_(std::move(address)), settings_(settings) {
  // The stream is an optional because the TLS form needs the context as a second argument and the
  // plain form takes none, which an initializer list cannot choose between.
  if constexpr (Secure) {
    stream_.emplace(io, tls);
  } else {
    stream_.emplace(io);
  }
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::Open(const std::string& target, OpenHandler onOpen) {
  // Kept as a member because the handshake uses it long after the caller's string may be gone.
  target_ = target;
  onOpen_ = std::move(onOpen);
  auto self = this->shared_from_this();
  openTimer_.expires_after(settings_.openTimeout);
  openTimer_.async_wait([self](const boost::system::error_code& error) {
    // Cancelling cannot take back a handler that is already queued, so an empty onOpen_ is what
    // shows that opening has ended.
    if (!error && self->onOpen_) {
      // Set before Abort, so that when the cancelled step reaches FinishOpen the reason is "timed
      // out" and not the cancellation error.
      self->timedOut_ = true;
      self->Abort();
    }
  });
  resolver_.async_resolve(address_.host, address_.port,
                          [self](const boost::system::error_code& error,
                                 const asio::ip::tcp::resolver::results_type& results) {
                            self->OnResolved(error, results);
                          });
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::OnResolved(const boost::system::error_code& error,
                                                 const asio::ip::tcp::resolver::results_type& results) {
  // An abort may arrive after the lookup succeeded but before this handler runs, so the error
  // alone does not tell whether to go on.
  if (error || aborted_) {
    FinishOpen(error ? error : asio::error::operation_aborted);
    return;
  }
  auto self = this->shared_from_this();
  beast::get_lowest_layer(*stream_).async_connect(
      results, [self](const boost::system::error_code& connectError, const asio::ip::tcp::endpoint&) {
        self->OnTcpConnected(connectError);
      });
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::OnTcpConnected(const boost::system::error_code& error) {
  if (error || aborted_) {
    FinishOpen(error ? error : asio::error::operation_aborted);
    return;
  }
  if constexpr (Secure) {
    auto& tlsStream = stream_->next_layer();
    boost::system::error_code notAnAddress;
    asio::ip::make_address(address_.host, notAnAddress);
    // Server name indication is for host names only, never for address literals.
    if (notAnAddress && !SSL_set_tlsext_host_name(tlsStream.native_handle(), address_.host.c_str())) {
      FinishOpen(boost::system::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
      return;
    }
    tlsStream.set_verify_mode(asio::ssl::verify_peer);
    tlsStream.set_verify_callback(asio::ssl::host_name_verification(address_.host));
    auto self = this->shared_from_this();
    tlsStream.async_handshake(asio::ssl::stream_base::client, [self](const boost::system::error_code& tlsError) {
      if (tlsError || self->aborted_) {
        self->FinishOpen(tlsError ? tlsError : asio::error::operation_aborted);
        return;
      }
      self->StartWebSocketHandshake();
    });
  } else {
    StartWebSocketHandshake();
  }
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::StartWebSocketHandshake() {
  // The WebSocket layer watches its own handshakes; the TCP layer must not time out underneath it.
  beast::get_lowest_layer(*stream_).expires_never();
  websocket::stream_base::timeout timeouts{};
  // This layer's limit starts anew here, while openTimer_ still bounds the whole opening from the
  // lookup on.
  timeouts.handshake_timeout = settings_.openTimeout;
  // A quiet connection is not an error at this layer, and it sends no pings of its own to probe
  // the peer.
  timeouts.idle_timeout = websocket::stream_base::none();
  timeouts.keep_alive_pings = false;
  stream_->set_option(timeouts);
  stream_->set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
    request.set(beast::http::field::user_agent, "engine-socketio-client");
  }));
  // A larger incoming message fails the read, which ends the connection through ReportClosed.
  stream_->read_message_max(settings_.maxMessageBytes);
  auto self = this->shared_from_this();
  stream_->async_handshake(address_.HostHeader(), target_,
                           [self](const boost::system::error_code& error) { self->FinishOpen(error); });
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::FinishOpen(const boost::system::error_code& error) {
  openTimer_.cancel();
  // Moved out first, so a second arrival here finds no handler and returns.
  OpenHandler onOpen = std::move(onOpen_);
  onOpen_ = nullptr;
  if (!onOpen) {
    return;
  }
  if (error || aborted_) {
    onOpen(timedOut_ ? std::string("timed out") : error ? error.message() : std::string("aborted"));
    return;
  }
  // Set before the handler runs, so a Send made inside it can start writing at once. The WriteNext
  // below then starts on frames queued while opening, or returns if a write is already running or
  // the handler aborted.
  open_ = true;
  onOpen({});
  WriteNext();
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::StartReading(FrameHandler onFrame, ClosedHandler onClosed) {
  onFrame_ = std::move(onFrame);
  onClosed_ = std::move(onClosed);
  ReadNext();
}

// Keeps a single read outstanding, as Beast requires, by starting the next one from the completion
// of the last. If the frame handler aborts, the next pass reports "aborted" instead of reading.
template <bool Secure>
void BeastWebSocketTransport<Secure>::ReadNext() {
  if (aborted_) {
    ReportClosed("aborted");
    return;
  }
  auto self = this->shared_from_this();
  stream_->async_read(readBuffer_, [self](const boost::system::error_code& error, std::size_t) {
    if (error) {
      self->ReportClosed(error == websocket::error::closed ? std::string("closed by the server") : error.message());
      return;
    }
    // The message is copied out and the buffer emptied before the handler runs, otherwise the next
    // read would append to this message.
    std::string frame = beast::buffers_to_string(self->readBuffer_.data());
    self->readBuffer_.consume(self->readBuffer_.size());
    const bool binary = !self->stream_->got_text();
    if (self->onFrame_) {
      self->onFrame_(std::move(frame), binary);
    }
    self->ReadNext();
  });
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::ReportClosed(const std::string& reason) {
  open_ = false;
  if (closedReported_) {
    return;
  }
  closedReported_ = true;
  // Waiting frames report failure before the owner hears of the closure.
  FailQueuedFrames();
  if (onClosed_) {
    ClosedHandler onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    // Dropping both handlers also releases whatever they captured, which could otherwise keep
    // owner and transport alive through each other.
    onFrame_ = nullptr;
    onClosed(reason);
  }
  if (closing_) {
    FinishClose();
  }
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::Send(std::string frame, SentHandler onSent) {
  // A refused frame reports false from inside this call. Frames sent before the connection is open
  // are accepted and wait in the queue.
  if (aborted_ || closeRequested_ || closedReported_) {
    if (onSent) {
      onSent(false);
    }
    return;
  }
  queue_.push_back(QueuedFrame{std::move(frame), std::move(onSent)});
  WriteNext();
}

// Allows one write at a time, since Beast forbids overlapping ones. An empty queue after a close
// request is the signal to start the close handshake, so accepted frames go out first.
template <bool Secure>
void BeastWebSocketTransport<Secure>::WriteNext() {
  if (!open_ || writing_ || aborted_) {
    return;
  }
  if (queue_.empty()) {
    if (closeRequested_) {
      StartCloseHandshake();
    }
    return;
  }
  writing_ = true;
  stream_->text(true);
  auto self = this->shared_from_this();
  // The buffer points into the front element. Appending to a deque leaves references to its
  // elements valid, so Send may add frames during the write.
  stream_->async_write(asio::buffer(queue_.front().frame), [self](const boost::system::error_code& error, std::size_t) {
    self->writing_ = false;
    if (self->queue_.empty()) {
      return;  // failed and emptied by an abort meanwhile
    }
    // The frame leaves the queue before its callback runs. A Send from that callback may start the
    // next write itself, and the WriteNext below then sees writing_ and returns.
    SentHandler onSent = std::move(self->queue_.front().onSent);
    self->queue_.pop_front();
    if (onSent) {
      onSent(!error);
    }
    if (error) {
      self->FailQueuedFrames();
      return;
    }
    self->WriteNext();
  });
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::Close(std::chrono::milliseconds limit, std::function<void()> onClosed) {
  onCloseDone_ = std::move(onClosed);
  closeRequested_ = true;
  // With no open connection there is nothing to drain, so the callback runs before Close returns.
  if (!open_ || aborted_) {
    Abort();
    FinishClose();
    return;
  }
  auto self = this->shared_from_this();
  // One limit covers both draining the queue and the close handshake. Cancelling the timer gives
  // its handler an error, which makes it do nothing.
  closeTimer_.expires_after(limit);
  closeTimer_.async_wait([self](const boost::system::error_code& error) {
    if (!error) {
      self->Abort();
      self->FinishClose();
    }
  });
  WriteNext();
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::StartCloseHandshake() {
  if (closing_) {
    return;
  }
  closing_ = true;
  auto self = this->shared_from_this();
  // The result does not matter, because the socket is torn down either way.
  stream_->async_close(websocket::close_code::normal, [self](const boost::system::error_code&) {
    self->Abort();
    self->FinishClose();
  });
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::FinishClose() {
  closeTimer_.cancel();
  if (onCloseDone_) {
    auto done = std::move(onCloseDone_);
    onCloseDone_ = nullptr;
    done();
  }
}

// Cancels the pending work without calling the open or closed handlers itself; the cancelled
// operations complete with an error and report through their own paths.
template <bool Secure>
void BeastWebSocketTransport<Secure>::Abort() {
  if (aborted_) {
    return;
  }
  aborted_ = true;
  open_ = false;
  resolver_.cancel();
  openTimer_.cancel();
  boost::system::error_code ignored;
  beast::get_lowest_layer(*stream_).socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(*stream_).close();
  FailQueuedFrames();
}

template <bool Secure>
void BeastWebSocketTransport<Secure>::FailQueuedFrames() {
  // A write in flight still owns the front frame's buffer; it reports itself when it ends.
  const std::size_t keep = writing_ && !queue_.empty() ? 1 : 0;
  // With three frames queued and the first being written, keep is 1: the second and third fail
  // here and the first stays. They leave the queue before any callback runs, so a callback that
  // calls Send cannot disturb this loop.
  std::deque<QueuedFrame> failed(std::make_move_iterator(queue_.begin() + static_cast<std::ptrdiff_t>(keep)),
                                 std::make_move_iterator(queue_.end()));
  queue_.resize(keep);
  for (auto& frame : failed) {
    if (frame.onSent) {
      frame.onSent(false);
    }
  }
}

// The member definitions are in this source file, so both forms must be instantiated here for
// other sources to link against them.
template class BeastWebSocketTransport<false>;
template class BeastWebSocketTransport<true>;

}  // namespace engine::net
