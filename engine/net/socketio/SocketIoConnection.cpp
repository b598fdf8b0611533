/*
 * Runs one Socket.IO session on a private io_context thread, from opening the WebSocket to
 * reconnecting. Connect, Disconnect and Send only post work to that thread, so the phase, buffer
 * and timers need no lock; the atomic connected_ is what other threads read. An attempt goes from
 * StartAttempt through the handshake in OnOpenPacket to OnJoined, and incoming frames pass
 * OnFrame, then OnMessage. Lost or failed connections go to Drop, which may schedule a retry,
 * while Leave, OnRefused and OnServerDisconnect end the session without one. All four call
 * TearDown, which bumps generation_ so that late callbacks of the old transport are ignored.
 */
#include "SocketIoConnection.h"

#include <boost/asio/post.hpp>
#include <openssl/ssl.h>

#include "EngineIoPacket.h"

namespace engine::net {

namespace asio = boost::asio;
using Json = nlohmann::ordered_json;

namespace {

constexpr std::chrono::milliseconds kCloseLimit{1000};
// Longer than kCloseLimit, so a graceful close can use its full second before the destructor stops
// the loop.
constexpr std::chrono::milliseconds kShutdownWait{2000};
constexpr std::size_t kLoggedFrameChars = 200;

// Wraps the packet twice: Socket.IO text inside an Engine.IO message, the only form in which this
// class sends Socket.IO packets.
std::string MessageFrame(const SocketIoPacket& packet) {
  return EngineIoPacket{EngineIoPacket::Type::Message, packet.Encode()}.Encode();
}

}  // namespace

SocketIoConnection::SocketIoConnection(SocketIoOptions options, Listener listener)
    : options_(std::move(options)),
      listener_(std::move(listener)),
      tls_(asio::ssl::context::tls_client),
      workGuard_(asio::make_work_guard(io_)),
      reconnectTimer_(io_),
      joinTimer_(io_),
      pingTimer_(io_),
      backoff_(options_.reconnectionDelay, options_.reconnectionDelayMax, options_.randomizationFactor) {
  SSL_CTX_set_min_proto_version(tls_.native_handle(), TLS1_2_VERSION);
  boost::system::error_code error;
  tls_.set_default_verify_paths(error);
  if (error) {
    Log(SocketIoLogLevel::Warning, "could not load the system's certificate authorities: " + error.message());
  }
  // These authorities add to the system's. A file that fails to load is logged and construction
  // goes on, so servers relying on it then fail verification.
  if (!options_.extraCertificateAuthorityFile.empty()) {
    tls_.load_verify_file(options_.extraCertificateAuthorityFile, error);
    if (error) {
      Log(SocketIoLogLevel::Error, "could not load the certificate authorities in " +
                                       options_.extraCertificateAuthorityFile + ": " + error.message());
    }
  }
  // Started last, once the TLS context is configured, because the loop uses the members from here
  // on.
  thread_ = std::thread([this] {
    // Nothing may end the thread (and with it the game): the client guards its callbacks, and
    // anything else that escapes is logged and the loop carries on.
    for (;;) {
      try {
        // Returns normally only when the loop is stopped or out of work, and workGuard_ rules out
        // the latter until the destructor. After an exception, run() may simply be called again.
        io_.run();
        break;
      } catch (const std::exception& error) {
        Log(SocketIoLogLevel::Error, std::string("unexpected error: ") + error.what());
      } catch (...) {
        Log(SocketIoLogLevel::Error, "unexpected error");
      }
    }
    // Gives the destructor something to wait on with a time limit, which a thread join does not
    // offer.
    finished_.set_value();
  });
}

SocketIoConnection::~SocketIoConnection() {
  // Posted before the guard is released: in the other order an idle loop could return first and
  // Leave would never run. A connected listener therefore still gets its disconnected callback
  // during destruction.
  asio::post(io_, [this] { Leave(); });
  workGuard_.reset();
  // A clean close takes one round trip; a server that does not answer is not waited for.
  if (finished_.get_future().wait_for(kShutdownWait) != std::future_status::ready) {
    io_.stop();
  }
  thread_.join();
}

void SocketIoConnection::Connect(ServerAddress address) {
  asio::post(io_, [this, address = std::move(address)]() mutable { StartConnecting(std::move(address)); });
}

void SocketIoConnection::Disconnect() {
  asio::post(io_, [this] { Leave(); });
}

// The phase is checked on the loop thread, not in the caller. Packets sent in any phase but
// Connected wait in buffer_, already encoded, and stay there across failed attempts until OnJoined
// flushes them or Leave fails them.
void SocketIoConnection::Send(SocketIoPacket packet, SentHandler onSent) {
  asio::post(io_, [this, packet = std::move(packet), onSent = std::move(onSent)]() mutable {
    if (phase_ == Phase::Connected) {
      SendNow(std::move(packet), std::move(onSent));
    } else {
      buffer_.push_back(BufferedPacket{MessageFrame(packet), std::move(onSent)});
    }
  });
}

void SocketIoConnection::StartConnecting(ServerAddress address) {
  // Also ignores calls made while a reconnect is pending; the new address is then discarded, so
  // switching servers takes a Disconnect first.
  if (phase_ != Phase::Idle) {
    return;
  }
  address_ = std::move(address);
  userClosed_ = false;
  backoff_.Reset();
  StartAttempt();
}

void SocketIoConnection::StartAttempt() {
  // The callbacks below capture this number. Once TearDown or a later attempt changes generation_,
  // they no longer match and do nothing.
  const std::uint64_t generation = ++generation_;
  phase_ = Phase::Opening;
  gotOpenPacket_ = false;
  Log(SocketIoLogLevel::Debug, "connecting to " + address_.HostHeader());

  // One limit spans opening and joining: with 20 s allowed, an open that takes 15 s leaves 5 s for
  // the server to confirm the namespace.
  joinTimer_.expires_after(options_.connectTimeout);
  joinTimer_.async_wait([this, generation](const boost::system::error_code& error) {
    // Cancelling a timer does not recall a handler already queued as expired, hence the checks on
    // generation and phase.
    if (!error && generation == generation_ && (phase_ == Phase::Opening || phase_ == Phase::Joining)) {
      Drop("timed out");
    }
  });

  const std::string target = address_.EngineIoTarget(options_.path);
  transport_ = WebSocketTransport::Create(io_, tls_, address_, {options_.connectTimeout, options_.maxMessageBytes});
  transport_->Open(target, [this, generation](const std::string& error) {
    // A matching generation also means that transport_ is still the one that was opened, so the
    // code below may use it.
    if (generation != generation_) {
      return;
    }
    if (!error.empty()) {
      Drop(error);
      return;
    }
    transport_->StartReading(
        [this, generation](std::string&& frame, bool binary) { OnFrame(generation, std::move(frame), binary); },
        [this, generation](const std::string& reason) {
          if (generation == generation_) {
            Drop(reason);
          }
        });
  });
}

void SocketIoConnection::OnFrame(std::uint64_t generation, std::string&& frame, bool binary) {
  if (generation != generation_) {
    return;
  }
  if (binary) {
    Log(SocketIoLogLevel::Warning,
        "dropped a binary frame of " + std::to_string(frame.size()) + " bytes; binary data is not supported");
    return;
  }
  const auto packet = EngineIoPacket::Decode(frame);
  if (!packet) {
    LogDropped("unknown Engine.IO packet type", frame);
    return;
  }
  // Until the open packet arrives the ping timings are unknown and nothing has been joined, so
  // even a ping or close is dropped here.
  if (!gotOpenPacket_ && packet->type != EngineIoPacket::Type::Open) {
    LogDropped("packet before the handshake", frame);
    return;
  }
  switch (packet->type) {
    case EngineIoPacket::Type::Open:
      if (gotOpenPacket_) {
        LogDropped("second handshake", frame);
      } else {
        OnOpenPacket(packet->data);
      }
      break;
    case EngineIoPacket::Type::Close:
      Drop("closed by the server");
      break;
    // The server sends the pings; the reply echoes their data. Pings after the handshake are what
    // moves the deadline, other traffic does not.
    case EngineIoPacket::Type::Ping:
      ResetPingDeadline();
      transport_->Send(EngineIoPacket{EngineIoPacket::Type::Pong, packet->data}.Encode());
      break;
    case EngineIoPacket::Type::Message:
      OnMessage(packet->data);
      break;
    case EngineIoPacket::Type::Pong:
    case EngineIoPacket::Type::Upgrade:
    case EngineIoPacket::Type::Noop:
      break;
  }
}

void SocketIoConnection::OnOpenPacket(const std::string& data) {
  // Parsing without exceptions yields a discarded value for bad JSON. That is not an object, so
  // both lookups below come back empty and the attempt is dropped as malformed.
  const Json handshake = Json::parse(data, nullptr, false);
  const auto positiveMilliseconds = [&handshake](const char* key) -> std::optional<std::chrono::milliseconds> {
    if (!handshake.is_object() || !handshake.contains(key) || !handshake[key].is_number_integer() ||
        handshake[key].get<std::int64_t>() <= 0) {
      return std::nullopt;
    }
    return std::chrono::milliseconds(handshake[key].get<std::int64_t>());
  };
  const auto interval = positiveMilliseconds("pingInterval");
  const auto timeout = positiveMilliseconds("pingTimeout");
  if (!interval || !timeout) {
    LogDropped("malformed handshake", data);
    Drop("malformed handshake from the server");
    return;
  }
  gotOpenPacket_ = true;
  pingInterval_ = *interval;
  pingTimeout_ = *timeout;
  // Needs both timings stored first, as the deadline is computed from them.
  ResetPingDeadline();

  phase_ = Phase::Joining;
  SocketIoPacket join;
  join.type = SocketIoPacket::Type::Connect;
  // Anything but an object is left out, since a CONNECT payload has to be an object; the default
  // null sends a bare CONNECT.
  if (options_.auth.is_object()) {
    join.payload = options_.auth;
  }
  transport_->Send(MessageFrame(join));
}

void SocketIoConnection::OnMessage(const std::string& text) {
  auto decoded = SocketIoPacket::Decode(text);
  if (!decoded.packet) {
    LogDropped(decoded.error, text);
    return;
  }
  SocketIoPacket& packet = *decoded.packet;
  if (packet.nameSpace != "/") {
    LogDropped("packet for namespace " + packet.nameSpace, text);
    return;
  }
  switch (packet.type) {
    case SocketIoPacket::Type::Connect:
      if (phase_ == Phase::Joining) {
        OnJoined();
      } else {
        LogDropped("unexpected CONNECT", text);
      }
      break;
    case SocketIoPacket::Type::ConnectError:
      OnRefused(packet.payload);
      break;
    case SocketIoPacket::Type::Disconnect:
      OnServerDisconnect();
      break;
    case SocketIoPacket::Type::Event: {
      if (phase_ != Phase::Connected) {
        LogDropped("event before the namespace was joined", text);
        break;
      }
      SocketIoEvent event;
      // Decode has already ensured a non-empty array that starts with a string. For
      // ["chat","hi",3] the name becomes "chat" and the arguments ["hi",3].
      event.name = packet.payload[0].get<std::string>();
      packet.payload.erase(0);
      event.arguments = std::move(packet.payload);
      event.ackId = packet.ackId;
      if (listener_.event) {
        listener_.event(std::move(event));
      }
      break;
    }
    case SocketIoPacket::Type::Ack:
      if (phase_ != Phase::Connected) {
        LogDropped("ack before the namespace was joined", text);
      } else if (listener_.ack) {
        // The id can be dereferenced because Decode refuses an ack without one.
        listener_.ack(*packet.ackId, std::move(packet.payload));
      }
      break;
    case SocketIoPacket::Type::BinaryEvent:
    case SocketIoPacket::Type::BinaryAck:
      break;  // refused by the decoder
  }
}

// Ends the attempt successfully. The phase changes before the flush, and sends posted from now on
// run after it, so buffered packets keep their place ahead of newer ones. Resetting the backoff
// makes the next outage start again from the first delay.
void SocketIoConnection::OnJoined() {
  joinTimer_.cancel();
  phase_ = Phase::Connected;
  connected_ = true;
  backoff_.Reset();
  Log(SocketIoLogLevel::Info, "connected to " + address_.HostHeader());
  FlushBuffer();
  if (listener_.connected) {
    listener_.connected();
  }
}

// Handles a CONNECT_ERROR, whose payload Decode limits to a string or an object. If the session
// was already joined, the listener gets both disconnected and error. Buffered packets are kept for
// a later Connect.
void SocketIoConnection::OnRefused(const Json& payload) {
  std::string message = "refused";
  if (payload.is_string()) {
    message = payload.get<std::string>();
  } else if (payload.contains("message") && payload["message"].is_string()) {
    message = payload["message"].get<std::string>();
  }
  Log(SocketIoLogLevel::Error, "the server refused the connection: " + message);
  // Trying again with the same credentials would only be refused again.
  userClosed_ = true;
  const bool wasConnected = phase_ == Phase::Connected;
  TearDown(true);
  phase_ = Phase::Idle;
  if (wasConnected && listener_.disconnected) {
    listener_.disconnected("io server disconnect");
  }
  if (listener_.error) {
    listener_.error(message);
  }
}

void SocketIoConnection::OnServerDisconnect() {
  Log(SocketIoLogLevel::Info, "the server closed the session");
  userClosed_ = true;
  // Read before TearDown and the phase change, since it decides between reporting a lost session
  // and a failed join.
  const bool wasConnected = phase_ == Phase::Connected;
  TearDown(true);
  phase_ = Phase::Idle;
  if (wasConnected && listener_.disconnected) {
    listener_.disconnected("io server disconnect");
  } else if (!wasConnected && listener_.error) {
    listener_.error("the server closed the session before it was joined");
  }
}

// Allows one interval plus the timeout for the next ping: with 25000 and 20000 ms the connection
// is dropped after 45 s without one. Setting the expiry also cancels the previous wait.
void SocketIoConnection::ResetPingDeadline() {
  const std::uint64_t generation = generation_;
  pingDeadline_ = std::chrono::steady_clock::now() + pingInterval_ + pingTimeout_;
  pingTimer_.expires_at(pingDeadline_);
  pingTimer_.async_wait([this, generation](const boost::system::error_code& error) {
    // A wait that had already expired when the deadline moved may still arrive; the deadline decides.
    if (!error && generation == generation_ && std::chrono::steady_clock::now() >= pingDeadline_) {
      Drop("ping timeout");
    }
  });
}

// Ends the connection abruptly after a failure, timeout or close by the server. The buffer is left
// alone, so packets waiting in it go out after a successful reconnect.
void SocketIoConnection::Drop(const std::string& reason) {
  const bool wasConnected = phase_ == Phase::Connected;
  TearDown(false);
  phase_ = Phase::Idle;
  if (wasConnected) {
    Log(SocketIoLogLevel::Info, "disconnected: " + reason);
    if (listener_.disconnected) {
      listener_.disconnected(reason);
    }
  } else {
    Log(SocketIoLogLevel::Warning, "could not connect to " + address_.HostHeader() + ": " + reason);
    if (listener_.error) {
      listener_.error(reason);
    }
  }
  // The retry is scheduled after the callbacks. A Connect called from within them is posted, so it
  // runs later and is ignored if a retry is already waiting.
  if (!userClosed_ && options_.reconnection) {
    ScheduleReconnect();
  }
}

void SocketIoConnection::TearDown(bool graceful) {
  // Must come before Close or Abort: otherwise the closing transport's own callback would count as
  // current and lead to a second Drop. Callers set phase_ themselves.
  ++generation_;
  connected_ = false;
  gotOpenPacket_ = false;
  joinTimer_.cancel();
  pingTimer_.cancel();
  if (transport_) {
    if (graceful) {
      transport_->Close(kCloseLimit);
    } else {
      transport_->Abort();
    }
    transport_.reset();
  }
}

void SocketIoConnection::ScheduleReconnect() {
  // On giving up, phase_ stays Idle as Drop left it, so a new Connect can start over with a fresh
  // backoff.
  if (options_.reconnectionAttempts > 0 && backoff_.Attempts() >= options_.reconnectionAttempts) {
    Log(SocketIoLogLevel::Error, "gave up after " + std::to_string(backoff_.Attempts()) + " reconnection attempts");
    backoff_.Reset();
    if (listener_.error) {
      listener_.error("reconnection failed");
    }
    return;
  }
  const std::chrono::milliseconds delay = backoff_.NextDelay();
  phase_ = Phase::WaitingToReconnect;
  Log(SocketIoLogLevel::Debug, "next attempt in " + std::to_string(delay.count()) + " ms");
  reconnectTimer_.expires_after(delay);
  reconnectTimer_.async_wait([this](const boost::system::error_code& error) {
    // Leave may have run after this handler was queued as expired; the phase then is no longer
    // WaitingToReconnect.
    if (error || phase_ != Phase::WaitingToReconnect) {
      return;
    }
    if (listener_.reconnectAttempt) {
      listener_.reconnectAttempt(backoff_.Attempts());
    }
    StartAttempt();
  });
}

// Shared by Disconnect and the destructor, and harmless when already idle. The DISCONNECT packet
// is queued before TearDown because a graceful close sends what is queued first. An attempt not
// yet joined is aborted instead, with error not reported.
void SocketIoConnection::Leave() {
  userClosed_ = true;
  reconnectTimer_.cancel();
  backoff_.Reset();
  const bool wasConnected = phase_ == Phase::Connected;
  if (wasConnected) {
    SocketIoPacket leave;
    leave.type = SocketIoPacket::Type::Disconnect;
    transport_->Send(MessageFrame(leave));
  }
  FailBuffer();
  TearDown(wasConnected);
  phase_ = Phase::Idle;
  if (wasConnected) {
    Log(SocketIoLogLevel::Info, "disconnected by the client");
    if (listener_.disconnected) {
      listener_.disconnected("io client disconnect");
    }
  }
}

// Call only in the Connected phase, where transport_ is set.
void SocketIoConnection::SendNow(SocketIoPacket packet, SentHandler onSent) {
  transport_->Send(MessageFrame(packet), std::move(onSent));
}

// Frames handed over here leave buffer_ for good, so a later drop does not send them again.
void SocketIoConnection::FlushBuffer() {
  std::deque<BufferedPacket> pending;
  pending.swap(buffer_);
  for (auto& buffered : pending) {
    transport_->Send(std::move(buffered.frame), std::move(buffered.onSent));
  }
}

void SocketIoConnection::FailBuffer() {
  std::deque<BufferedPacket> pending;
  pending.swap(buffer_);
  for (auto& buffered : pending) {
    if (buffered.onSent) {
      buffered.onSent(false);
    }
  }
}

void SocketIoConnection::LogDropped(const std::string& why, const std::string& frame) {
  // Long frames are cut to keep log lines short: one of 250 bytes shows its first 200 and "...".
  std::string shown = frame.substr(0, kLoggedFrameChars);
  if (frame.size() > kLoggedFrameChars) {
    shown += "...";
  }
  Log(SocketIoLogLevel::Warning, "dropped a malformed frame from the server (" + why + "): " + shown);
}

void SocketIoConnection::Log(SocketIoLogLevel level, const std::string& text) const {
  if (listener_.log) {
    listener_.log(level, text);
  }
}

}  // namespace engine::net
