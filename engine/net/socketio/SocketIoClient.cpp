/*
 * Joins the owner's thread to a connection that runs on another one. Outgoing calls become packets
 * handed to the connection, which reports back through a listener built in the constructor. Status
 * callbacks run directly from that listener, while events and acknowledgements are wrapped as
 * closures in queue_ and run when DispatchEvents is called. Separate mutexes guard the callbacks,
 * the queue and the pending acknowledgements. Owner callbacks are copied or moved out under the
 * lock and run after it is released, so they can call back into the client.
 */
#include "SocketIoClient.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "ServerAddress.h"
#include "SocketIoConnection.h"
#include "SocketIoPacket.h"

namespace engine::net {

using Json = nlohmann::ordered_json;

namespace {

// Names the Socket.IO client side keeps for itself; a server would mistake them.
constexpr std::array<const char*, 6> kReservedNames = {"connect",    "connect_error", "disconnect",
                                                       "disconnecting", "newListener", "removeListener"};

// Runs code of the client's owner on the client's thread; what it throws is logged, so the
// connection it was called from carries on.
template <class Log, class Call>
void RunGuarded(const Log& log, const char* what, Call&& call) {
  // The call may throw anything, including types not derived from std::exception, hence the second
  // handler.
  try {
    call();
  } catch (const std::exception& error) {
    log(SocketIoLogLevel::Error, std::string("the ") + what + " threw: " + error.what());
  } catch (...) {
    log(SocketIoLogLevel::Error, std::string("the ") + what + " threw");
  }
}

bool IsReserved(const std::string& name) {
  return std::any_of(kReservedNames.begin(), kReservedNames.end(),
                     [&name](const char* reserved) { return name == reserved; });
}

}  // namespace

SocketIoClient::SocketIoClient(std::string serverAddress, SocketIoOptions options)
    : serverAddress_(std::move(serverAddress)), options_(std::move(options)) {
  // Set before the connection exists, so its first log line already has a sink.
  callbacks_.log = WriteSocketIoLogToStderr;
  SocketIoConnection::Listener listener;
  const auto log = [this](SocketIoLogLevel level, const std::string& text) { Log(level, text); };
  listener.connected = [this, log] {
    // Works on a copy taken under the lock, so the callback may replace itself and another thread
    // may set a new one while it runs.
    if (auto handler = CopyCallbacks().connected) {
      RunGuarded(log, "connected callback", handler);
    }
  };
  listener.disconnected = [this, log](const std::string& reason) {
    if (auto handler = CopyCallbacks().disconnected) {
      RunGuarded(log, "disconnected callback", [&] { handler(reason); });
    }
  };
  listener.error = [this, log](const std::string& message) {
    if (auto handler = CopyCallbacks().error) {
      RunGuarded(log, "error callback", [&] { handler(message); });
    }
  };
  listener.reconnectAttempt = [this, log](int attempt) {
    if (auto handler = CopyCallbacks().reconnectAttempt) {
      RunGuarded(log, "reconnect attempt callback", [&] { handler(attempt); });
    }
  };
  // Takes over the event and keeps it inside the closure until it is dispatched, since the
  // listener's argument does not last that long.
  listener.event = [this](SocketIoEvent&& event) {
    Enqueue([this, event = std::move(event)] { Deliver(event); });
  };
  listener.ack = [this](std::int64_t ackId, Json&& arguments) {
    Enqueue([this, ackId, arguments = std::move(arguments)] { DeliverAck(ackId, arguments); });
  };
  listener.log = [this](SocketIoLogLevel level, const std::string& text) { Log(level, text); };
  connection_ = std::make_unique<SocketIoConnection>(options_, std::move(listener));
}

SocketIoClient::~SocketIoClient() {
  // Dropped explicitly while the mutexes, the queue and the callbacks that the listener reaches
  // through this still exist.
  connection_.reset();
}

void SocketIoClient::OnConnected(ConnectedHandler handler) {
  std::lock_guard lock(callbacksMutex_);
  callbacks_.connected = std::move(handler);
}

void SocketIoClient::OnDisconnected(DisconnectedHandler handler) {
  std::lock_guard lock(callbacksMutex_);
  callbacks_.disconnected = std::move(handler);
}

void SocketIoClient::OnError(ErrorHandler handler) {
  std::lock_guard lock(callbacksMutex_);
  callbacks_.error = std::move(handler);
}

void SocketIoClient::OnReconnectAttempt(ReconnectAttemptHandler handler) {
  std::lock_guard lock(callbacksMutex_);
  callbacks_.reconnectAttempt = std::move(handler);
}

void SocketIoClient::SetLogSink(SocketIoLogSink sink) {
  std::lock_guard lock(callbacksMutex_);
  // An empty sink restores the default instead of silencing the log.
  callbacks_.log = sink ? std::move(sink) : SocketIoLogSink(WriteSocketIoLogToStderr);
}

void SocketIoClient::On(const std::string& eventName, EventHandler handler) {
  eventHandlers_[eventName] = std::move(handler);
}

void SocketIoClient::Off(const std::string& eventName) {
  eventHandlers_.erase(eventName);
}

void SocketIoClient::OnAny(EventHandler handler) {
  anyHandler_ = std::move(handler);
}

void SocketIoClient::Connect() {
  ServerAddress address = ServerAddress::Parse(serverAddress_);
  if (address.path != "/") {
    throw std::invalid_argument("invalid Socket.IO server address \"" + serverAddress_ +
                                "\": only the default namespace is supported, so the address takes no path");
  }
  connection_->Connect(std::move(address));
}

void SocketIoClient::Disconnect() {
  connection_->Disconnect();
}

bool SocketIoClient::IsConnected() const {
  return connection_->IsConnected();
}

void SocketIoClient::Emit(const std::string& eventName, const Json& argument, EmitCompletion completion) {
  SendEvent(eventName, argument, std::nullopt, std::move(completion));
}

void SocketIoClient::EmitWithAck(const std::string& eventName, const Json& argument, AckHandler onAck,
                                 EmitCompletion completion) {
  // The counter is atomic, so emits from several threads get distinct ids.
  const std::int64_t ackId = nextAckId_++;
  {
    // Registered before the packet is sent, otherwise a quick answer could be dispatched before
    // its handler is known.
    std::lock_guard lock(acksMutex_);
    pendingAcks_[ackId] = std::move(onAck);
  }
  SendEvent(eventName, argument, ackId, std::move(completion));
}

void SocketIoClient::SendEvent(const std::string& eventName, const Json& argument, std::optional<std::int64_t> ackId,
                               EmitCompletion completion) {
  if (IsReserved(eventName)) {
    Log(SocketIoLogLevel::Error, "refused to emit \"" + eventName + "\", a name Socket.IO keeps for itself");
    // Takes back the handler EmitWithAck has just registered, as no packet goes out to be
    // answered.
    if (ackId) {
      std::lock_guard lock(acksMutex_);
      pendingAcks_.erase(*ackId);
    }
    if (completion) {
      completion(false);
    }
    return;
  }
  SocketIoPacket packet;
  packet.type = SocketIoPacket::Type::Event;
  packet.ackId = ackId;
  // The name comes first and the argument second: emitting "move" with {"x":1} gives
  // ["move",{"x":1}].
  packet.payload = Json::array({eventName, argument});
  SocketIoConnection::SentHandler onSent;
  if (completion) {
    onSent = [this, completion = std::move(completion)](bool sent) {
      RunGuarded([this](SocketIoLogLevel level, const std::string& text) { Log(level, text); }, "emit completion",
                 [&] { completion(sent); });
    };
  }
  connection_->Send(std::move(packet), std::move(onSent));
}

void SocketIoClient::Acknowledge(std::int64_t ackId, const Json& arguments) {
  SocketIoPacket packet;
  packet.type = SocketIoPacket::Type::Ack;
  packet.ackId = ackId;
  // An array is taken as the list of arguments, so [1,2] answers with two and 5 becomes [5]. To
  // answer with one argument that is itself an array, wrap it: [[1,2]].
  packet.payload = arguments.is_array() ? arguments : Json::array({arguments});
  connection_->Send(std::move(packet), {});
}

std::size_t SocketIoClient::DispatchEvents() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(queueMutex_);
    // Swapping keeps the lock short and lets the connection queue more while handlers run.
    // Whatever arrives meanwhile waits for the next call and is not in this count.
    ready.swap(queue_);
  }
  for (auto& delivery : ready) {
    delivery();
  }
  return ready.size();
}

void SocketIoClient::Enqueue(std::function<void()> delivery) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(delivery));
}

void SocketIoClient::Deliver(const SocketIoEvent& event) {
  if (anyHandler_) {
    anyHandler_(event);
  }
  const auto named = eventHandlers_.find(event.name);
  // An event without a named handler, or with an empty one, is passed over silently.
  if (named != eventHandlers_.end() && named->second) {
    // A copy, in case the handler replaces or removes itself.
    EventHandler handler = named->second;
    handler(event);
  }
}

void SocketIoClient::DeliverAck(std::int64_t ackId, const Json& arguments) {
  AckHandler handler;
  {
    std::lock_guard lock(acksMutex_);
    const auto pending = pendingAcks_.find(ackId);
    if (pending == pendingAcks_.end()) {
      Log(SocketIoLogLevel::Warning, "dropped an acknowledgement with the unknown id " + std::to_string(ackId));
      return;
    }
    // Removed before it runs, so a handler is called once and a repeated acknowledgement ends in
    // the warning above. The lock is released first, which lets the handler call EmitWithAck.
    handler = std::move(pending->second);
    pendingAcks_.erase(pending);
  }
  if (handler) {
    handler(arguments);
  }
}

SocketIoClient::Callbacks SocketIoClient::CopyCallbacks() const {
  std::lock_guard lock(callbacksMutex_);
  return callbacks_;
}

void SocketIoClient::Log(SocketIoLogLevel level, const std::string& text) const {
  // Copied so that the sink runs without callbacksMutex_ held and may itself call SetLogSink.
  SocketIoLogSink sink;
  {
    std::lock_guard lock(callbacksMutex_);
    sink = callbacks_.log;
  }
  if (sink) {
    try {
      sink(level, text);
    } catch (...) {
      // A failing sink loses the line; there is nowhere else to report it.
    }
  }
}

}  // namespace engine::net
