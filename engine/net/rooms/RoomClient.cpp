/*
 * Runs the client side of the room service over one ENet connection. Service pulls packets into a
 * queue with Pump and hands them to Dispatch, which updates the state, the room and the views and
 * runs the callbacks. SendOutgoing writes the streams of views controlled here, asks for the
 * server's time and flushes. state_ gates the joins: each needs ConnectedToMaster and sets
 * Joining, and the server's answer moves it on to InRoom or back. views_ owns the views; a removed
 * one waits in graveyard_ until the next Service.
 */
#include "engine/net/rooms/RoomClient.h"

#include <algorithm>

#include <enet/enet.h>
#include <enet/time.h>
#include <fmt/format.h>

#include "engine/net/rooms/EnetLibrary.h"
#include "engine/net/rooms/MessageCodec.h"

namespace engine::rooms {

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, the local scale for the samples and queries of
// serverClock_. The clock's zero point is arbitrary, so a value means something only beside other
// readings of the same clock.
double MillisecondsOf(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// Whole microseconds, for the stamp that goes out in a time request and comes back in its reply.
std::int64_t MicrosecondsOf(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// An answer to a request older than this is taken for a stray, not a sample.
constexpr std::int64_t kOldestTimeAnswerUs = 10'000'000;

// An empty std::function throws std::bad_function_call when invoked, so the test is what lets
// callbacks stay unset.
template <class F, class... Args>
void Call(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

}  // namespace

RoomClient::RoomClient() = default;

// enet_peer_disconnect_now sends its notice at once and raises no event, so the server hears of
// the exit although the host is never serviced again. The peer belongs to the host, so it has to
// go first. No callback or destroyed handler runs from here.
RoomClient::~RoomClient() {
  if (peer_ != nullptr) enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::ClientLeft));
  if (host_ != nullptr) enet_host_destroy(host_);
}

// The host is made by the first Connect that gets that far and is kept across disconnects, so a
// socket can exist without a connection.
int RoomClient::SocketHandle() const { return host_ ? static_cast<int>(host_->socket) : -1; }

// ENet's own total for the host. It isn't reset between connections, because the host is reused.
std::uint64_t RoomClient::BytesSent() const { return host_ ? host_->totalSentData : 0; }

std::uint64_t RoomClient::BytesReceived() const { return host_ ? host_->totalReceivedData : 0; }

// Rates below 1 count as 1, which also keeps the division away from zero. A rate of 20 gives
// 50,000 microseconds; integer division drops the remainder, so 3 gives 333,333.
void RoomClient::SetSerializationRate(int perSecond) {
  if (perSecond < 1) perSecond = 1;
  serializeInterval_ = std::chrono::microseconds(1'000'000 / perSecond);
}

// Only starts the attempt: true means it is under way, not that it succeeded. The outcome comes
// through Service, as onConnectedToMaster once the server's Welcome is dispatched, or as
// onDisconnected. A failure found here is logged and returned and runs no callback.
bool RoomClient::Connect(const std::string& host, std::uint16_t port, const std::string& userId,
                         const std::string& ticket) {
  if (state_ != State::Disconnected) {
    Log(LogLevel::Warning, "connect ignored: already connected or connecting");
    return false;
  }
  if (!EnsureEnetInitialised()) {
    Log(LogLevel::Error, "network library failed to initialise");
    return false;
  }
  // The null address makes a host that takes no incoming connections; it has one peer slot and no
  // bandwidth limits.
  if (host_ == nullptr) host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (host_ == nullptr) {
    Log(LogLevel::Error, "could not open a UDP socket");
    return false;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    Log(LogLevel::Error, fmt::format("cannot resolve room server host {}", host));
    return false;
  }
  address.port = port;
  peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  if (peer_ == nullptr) {
    Log(LogLevel::Error, "no free connection slot");
    return false;
  }
  // ENet gives a peer up once a packet has gone unacknowledged for the
  // maximum; the minimum equal to it keeps it from giving up sooner.
  enet_peer_timeout(peer_, 0, peerTimeoutMs_, peerTimeoutMs_);
  // Pump measures silence from this moment until something arrives, so a server that never answers
  // still times out.
  connectStartedAt_ = enet_time_get();
  // Kept for the Hello, which Pump can send only after ENet reports the connection.
  requestedUserId_ = userId;
  ticket_ = ticket;
  state_ = State::Connecting;
  Log(LogLevel::Info, fmt::format("connecting to {}:{}", host, port));
  return true;
}

// Neither branch reports at once. Both lead to an Incoming record that Service dispatches, so
// onDisconnected runs after the packets already queued ahead of it.
void RoomClient::Disconnect() {
  if (peer_ == nullptr) return;
  if (state_ == State::Connecting) {
    // ENet drops a connection still being set up without an event; report it here instead.
    enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::ClientLeft));
    peer_ = nullptr;
    incoming_.push_back(Incoming{{}, true, DisconnectReason::ClientLeft});
  } else {
    // This waits for the server's acknowledgement, so the host must go on being serviced until
    // ENet reports the disconnect or the time-out in Pump steps in.
    enet_peer_disconnect(peer_, static_cast<enet_uint32>(DisconnectReason::ClientLeft));
  }
  // HandleDisconnected reads this state to tell a disconnect asked for here from a lost connection
  // when ENet gives no reason.
  state_ = State::Disconnecting;
}

// Drops the message silently when there is no peer or the Welcome hasn't been dispatched yet, so
// nothing can go out ahead of the Hello. What is accepted is only queued in ENet and leaves with
// the next service or flush.
template <class Msg>
void RoomClient::Send(const Msg& message, bool reliable) {
  if (peer_ == nullptr || state_ == State::Connecting) return;
  const std::vector<std::uint8_t> bytes = Encode(message);
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  // ENet takes ownership of the packet only when the send succeeds, so a refused one must be freed
  // here.
  if (enet_peer_send(peer_, reliable ? kReliableChannel : kStreamChannel, packet) != 0) enet_packet_destroy(packet);
}

// Drains ENet without blocking and queues what arrives instead of acting on it. That keeps a
// disconnect in order behind the packets that came before it and keeps callbacks out of ENet's
// loop. It doesn't look at queueRunning_, so the connection stays serviced while dispatch is
// paused.
void RoomClient::Pump() {
  if (host_ == nullptr) return;
  ENetEvent event;
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      // The transport is up, but state_ stays Connecting until the Welcome is dispatched. Send
      // refuses to work in that state, so the Hello is encoded and sent directly.
      case ENET_EVENT_TYPE_CONNECT: {
        HelloMsg hello{requestedUserId_, ticket_};
        const std::vector<std::uint8_t> bytes = Encode(hello);
        enet_peer_send(peer_, kReliableChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
        // Time replies skip the queue, so that a paused queue or a slow callback doesn't lengthen
        // the measured round trip. Other packets are copied, because ENet's buffer is freed just
        // below.
        if (!TakeTimeReply(bytes, Clock::now())) incoming_.push_back(Incoming{{bytes.begin(), bytes.end()}});
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        // Cleared as soon as the event comes, ahead of the queued notice: until that is
        // dispatched, state_ may still say connected, and Send relies on the null pointer to drop
        // messages.
        peer_ = nullptr;
        incoming_.push_back(Incoming{{}, true, static_cast<DisconnectReason>(event.data)});
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  // ENet's own time-out only looks when a resend is due, and resends back
  // off, so it would report a lost service seconds after the time-out; the
  // silence is measured here instead, from every state, the handshake
  // included. The server pings twice a second when idle, so a live service
  // is never silent for long.
  if (peer_ != nullptr && state_ != State::Disconnected) {
    // ENet's receive time counts only if it is later than the start of this attempt; otherwise the
    // start is used, so that an unset or older value isn't taken for a long silence. The ENET_TIME
    // macros allow for the wrap of the 32-bit millisecond clock.
    const enet_uint32 lastHeard =
        peer_->lastReceiveTime != 0 && ENET_TIME_LESS(connectStartedAt_, peer_->lastReceiveTime) ? peer_->lastReceiveTime
                                                                                                : connectStartedAt_;
    // With a time-out of 10,000 ms and the last packet heard at 52,000, the first Pump at 62,000
    // or later gives the connection up.
    if (ENET_TIME_DIFFERENCE(enet_time_get(), lastHeard) >= peerTimeoutMs_) {
      // enet_peer_reset neither tells the server nor raises an event, so the Timeout record has to
      // be queued by hand.
      enet_peer_reset(peer_);
      peer_ = nullptr;
      incoming_.push_back(Incoming{{}, true, DisconnectReason::Timeout});
    }
  }
}

// Views removed since the last call are freed here, before new callbacks run. A pointer to a
// removed view therefore stays usable for the rest of the callback or call in which it went away.
void RoomClient::Service() {
  graveyard_.clear();
  Pump();
  // queueRunning_ is tested again for each message, so if a callback clears it, the rest waits for
  // a later call. The record is moved out before dispatch, because handling it may add to
  // incoming_ or clear it.
  while (queueRunning_ && !incoming_.empty()) {
    Incoming in = std::move(incoming_.front());
    incoming_.pop_front();
    Dispatch(in);
  }
}

void RoomClient::Dispatch(const Incoming& in) {
  if (in.disconnected) {
    HandleDisconnected(in.reason);
    return;
  }
  // False stands for a packet that can't be decoded, has another protocol version or is of a type
  // this client doesn't take. A sound message that merely comes too late, such as one for a view
  // already gone, returns true and is ignored.
  if (!DispatchPacket(in.bytes)) {
    Log(LogLevel::Error, "malformed message from the room server; disconnecting");
    if (peer_ != nullptr) enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::MalformedPacket));
    peer_ = nullptr;
    // Packets left over from the dropped connection must not be dispatched after its end has been
    // reported.
    incoming_.clear();
    HandleDisconnected(DisconnectReason::MalformedPacket);
  }
}

// The state is settled before onDisconnected runs, so that callback may call Connect straight
// away.
void RoomClient::HandleDisconnected(DisconnectReason reason) {
  // Both are read now because the steps below overwrite state_ and may reset room_. An attempt
  // still in its handshake counts as connected here, so its failure is reported too.
  const bool wasConnected = state_ != State::Disconnected;
  const bool wasInRoom = room_ != nullptr;
  // ENet reports a disconnect without a reason when this client asked for
  // it, and when it gave up on a connection or a server that never answered.
  if (reason == DisconnectReason::None) {
    reason = state_ == State::Disconnecting ? DisconnectReason::ClientLeft : DisconnectReason::Timeout;
  }
  // A connection that timed out keeps its room, every networked object in it included, for
  // a rejoin as the same actor (RejoinRoom after the next Connect); LeaveRoom gives it up.
  roomKept_ = keepRoomOnTimeout_ && reason == DisconnectReason::Timeout && wasInRoom && !rejoinToken_.empty();
  peer_ = nullptr;
  // A kept room survives another time-out while reconnecting, since room_ and the token are still
  // set. Any other reason drops it here, and the destroyed handlers run before the callbacks
  // below.
  if (!roomKept_) DropRoom();
  inLobby_ = false;
  state_ = State::Disconnected;
  // A further notice after the end was already reported stops here, so the callbacks don't run
  // twice.
  if (!wasConnected) return;
  Log(LogLevel::Info, fmt::format("disconnected: {}{}", DescribeDisconnectReason(reason),
                                  roomKept_ ? "; the room is kept for a rejoin" : ""));
  // The connection took the room with it: the room is left first, as when leaving it.
  if (wasInRoom && !roomKept_) Call(callbacks.onLeftRoom);
  Call(callbacks.onDisconnected, reason);
}

// Destroys the objects instantiated in the room but keeps the scene views and their handlers,
// which can serve in the next room.
void RoomClient::DropRoom() {
  // The ids are collected first, because DestroyView erases from views_ and runs handlers that may
  // change it, which would upset the loop's iterator.
  std::vector<std::uint32_t> objects;
  for (auto& [id, view] : views_) {
    if (view->IsSceneView()) {
      // In the next room an actor may have the same number and a lower sequence. With 500 left
      // over, its records 1 to 500 would be dropped as stale.
      view->lastIncomingSequence_ = 0;
      view->lastIncomingSender_ = 0;
    } else {
      objects.push_back(id);
    }
  }
  // Runs before room_ and localActor_ are cleared, so the destroyed handlers can still read them.
  for (std::uint32_t id : objects) DestroyView(id);
  room_.reset();
  roomKept_ = false;
  localActor_ = 0;
}

void RoomClient::DropObjectsOfActorsGone(const RoomSnapshot& room) {
  std::vector<std::uint32_t> gone;
  for (auto& [id, view] : views_) {
    // Room objects carry 0 in place of an owner, so they are kept rather than looked up in the
    // player list.
    if (view->IsSceneView() || view->OwnerActorNr() == 0) continue;
    const bool listed = std::any_of(room.players.begin(), room.players.end(),
                                    [&](const PlayerEntry& p) { return p.actorNumber == view->OwnerActorNr(); });
    if (!listed) gone.push_back(id);
  }
  for (std::uint32_t id : gone) DestroyView(id);
}

// The view leaves views_ before its handler runs, so FindView no longer returns it and a nested
// call for the same id does nothing. It is parked instead of freed, since a caller may still hold
// a reference, as Destroy does.
void RoomClient::DestroyView(std::uint32_t viewId) {
  const auto it = views_.find(viewId);
  if (it == views_.end()) return;
  std::unique_ptr<NetworkView> view = std::move(it->second);
  views_.erase(it);
  if (view->onDestroyed_) view->onDestroyed_();
  graveyard_.push_back(std::move(view));
}

// The cases decode first and change nothing if that fails. They then update the client before
// running a callback, so the callback sees the new situation.
bool RoomClient::DispatchPacket(const std::vector<std::uint8_t>& bytes) {
  const std::optional<PacketHeader> header = PeekHeader(bytes);
  if (!header || header->version != kProtocolVersion) return false;

  switch (header->type) {
    case MessageType::Welcome: {
      auto m = Decode<WelcomeMsg>(bytes);
      if (!m) return false;
      userId_ = m->userId;
      state_ = State::ConnectedToMaster;
      // Samples from an earlier connection may belong to another server's clock, so they are
      // discarded. Resetting the count starts the quick series of time requests again, with the
      // first due at once.
      serverClock_.ForgetSamples();
      timeRequestsSent_ = 0;
      nextTimeRequest_ = Clock::now();
      Log(LogLevel::Info, fmt::format("connected as {} (server {})", userId_, m->serverVersion));
      Call(callbacks.onConnectedToMaster);
      return true;
    }
    case MessageType::JoinedLobby: {
      auto m = Decode<JoinedLobbyMsg>(bytes);
      if (!m) return false;
      inLobby_ = true;
      Call(callbacks.onJoinedLobby, m->lobby);
      return true;
    }
    case MessageType::RoomList: {
      auto m = Decode<RoomListMsg>(bytes);
      if (!m) return false;
      Call(callbacks.onRoomListUpdate, m->rooms);
      return true;
    }
    case MessageType::OperationFailed: {
      auto m = Decode<OperationFailedMsg>(bytes);
      if (!m) return false;
      const bool joinOperation = m->operation == Operation::CreateRoom || m->operation == Operation::JoinRoom ||
                                 m->operation == Operation::JoinRandomRoom;
      // Only Joining goes back. If LeaveRoom has set Leaving in the meantime, a late refusal must
      // not undo that.
      if (joinOperation && state_ == State::Joining) state_ = State::ConnectedToMaster;
      switch (m->operation) {
        case Operation::CreateRoom: Call(callbacks.onCreateRoomFailed, m->code, m->message); break;
        case Operation::JoinRoom: Call(callbacks.onJoinRoomFailed, m->code, m->message); break;
        case Operation::JoinRandomRoom: Call(callbacks.onJoinRandomFailed, m->code, m->message); break;
        default:
          Log(LogLevel::Warning, fmt::format("operation {} refused: {}", static_cast<int>(m->operation), m->message));
          Call(callbacks.onOperationFailed, m->operation, m->code, m->message);
      }
      return true;
    }
    case MessageType::JoinedRoom: {
      auto m = Decode<JoinedRoomMsg>(bytes);
      if (!m) return false;
      // Back in the room kept after a lost connection: its objects stay as they are (the
      // server's list of them follows and adds what is new), but for those of players who
      // left for good meanwhile.
      if (roomKept_ && m->rejoined && room_ && room_->Name() == m->room.name && localActor_ == m->localActor) {
        DropObjectsOfActorsGone(m->room);
        roomKept_ = false;
      } else {
        // Any other join starts without instantiated objects, so a room still kept is dropped here
        // with everything in it.
        DropRoom();
      }
      localActor_ = m->localActor;
      room_ = std::make_unique<Room>(m->room, m->localActor);
      // Numbering starts over even when objects were kept for a rejoin; CreateLocalObject skips
      // the ids still in use.
      nextViewNumber_ = 1;
      // Name and token are set together, and a server that gives no token leaves both empty.
      // RejoinRoom then refuses.
      rejoinRoomName_ = m->rejoinToken.empty() ? std::string() : room_->Name();
      rejoinToken_ = std::move(m->rejoinToken);
      state_ = State::InRoom;
      inLobby_ = false;
      Log(LogLevel::Info, fmt::format("{} room {} as actor {}", m->rejoined ? "rejoined" : "joined", room_->Name(),
                                      localActor_));
      if (m->created) Call(callbacks.onCreatedRoom);
      Call(callbacks.onJoinedRoom);
      return true;
    }
    case MessageType::PlayerEntered: {
      auto m = Decode<PlayerEnteredMsg>(bytes);
      if (!m) return false;
      if (!room_) return true;
      room_->AddPlayer(m->player);
      if (const Player* p = room_->FindPlayer(m->player.actorNumber)) Call(callbacks.onPlayerEnteredRoom, *p);
      return true;
    }
    case MessageType::PlayerLeft: {
      auto m = Decode<PlayerLeftMsg>(bytes);
      if (!m) return false;
      if (!room_) return true;
      const Player* p = room_->FindPlayer(m->actorNumber);
      if (p == nullptr) return true;
      // Copied before MarkLeft, so the callback has a whole player to report whatever happens to
      // the entry in the room.
      Player left = *p;
      left.isInactive = m->becameInactive;
      room_->MarkLeft(m->actorNumber, m->becameInactive);
      Call(callbacks.onPlayerLeftRoom, left);
      return true;
    }
    case MessageType::MasterChanged: {
      auto m = Decode<MasterChangedMsg>(bytes);
      if (!m) return false;
      if (!room_) return true;
      room_->SetMaster(m->masterActor);
      if (const Player* p = room_->FindPlayer(m->masterActor)) Call(callbacks.onMasterClientSwitched, *p);
      return true;
    }
    case MessageType::RoomPropertiesChanged: {
      auto m = Decode<RoomPropertiesChangedMsg>(bytes);
      if (!m) return false;
      if (!room_) return true;
      room_->ApplyPropertyChanges(m->changed);
      Call(callbacks.onRoomPropertiesUpdated, m->changed);
      return true;
    }
    case MessageType::RoomFlagsChanged: {
      auto m = Decode<RoomFlagsChangedMsg>(bytes);
      if (!m) return false;
      if (room_) room_->SetFlags(m->isOpen, m->isVisible);
      return true;
    }
    case MessageType::LeftRoom: {
      if (!Decode<LeftRoomMsg>(bytes)) return false;
      DropRoom();
      // A state of Disconnecting has to stay as it is, so only the two states that belong to a
      // room go back.
      if (state_ == State::InRoom || state_ == State::Leaving) state_ = State::ConnectedToMaster;
      Call(callbacks.onLeftRoom);
      return true;
    }
    case MessageType::ObjectCreated: {
      auto m = Decode<ObjectCreatedMsg>(bytes);
      if (!m) return false;
      // A known id is ignored. This is what lets the server's list after a rejoin pass over the
      // objects kept here and add only the new ones.
      if (!room_ || views_.count(m->viewId) != 0) return true;
      const NetworkView::Kind kind = m->ownerActor == 0 ? NetworkView::Kind::RoomObject : NetworkView::Kind::Player;
      auto view = std::make_unique<NetworkView>(*this, m->viewId, kind, m->ownerActor, m->prefabPath, m->position,
                                                m->rotation);
      // Taken before the pointer is moved into the map. The view stays at the same heap address,
      // so the reference remains good.
      NetworkView& ref = *view;
      views_[m->viewId] = std::move(view);
      Call(onInstantiate_, ref);
      return true;
    }
    case MessageType::ObjectDestroyed: {
      auto m = Decode<ObjectDestroyedMsg>(bytes);
      if (!m) return false;
      const auto it = views_.find(m->viewId);
      // An id this client has already destroyed is ignored, and a scene view is left alone
      // whatever the message says.
      if (it != views_.end() && !it->second->IsSceneView()) DestroyView(m->viewId);
      return true;
    }
    case MessageType::RpcEvent: {
      auto m = Decode<RpcEventMsg>(bytes);
      if (!m) return false;
      const auto it = views_.find(m->viewId);
      if (it == views_.end()) {
        Log(LogLevel::Warning, fmt::format("remote call {} for unknown view {}", m->method, m->viewId));
        return true;
      }
      if (!it->second->Invoke(m->method, m->args,
                              MessageInfo{m->senderActor, m->viewId, static_cast<double>(m->serverTimeMs)})) {
        Log(LogLevel::Warning, fmt::format("view {} has no remote call {}", m->viewId, m->method));
      }
      return true;
    }
    case MessageType::StreamEvent: {
      auto m = Decode<StreamEventMsg>(bytes);
      if (!m) return false;
      const auto it = views_.find(m->viewId);
      if (it == views_.end()) return true;
      NetworkView& view = *it->second;
      if (view.IsMine()) return true;  // sent before control passed to this client
      // Streams travel unreliably, so from the same sender only a higher sequence is taken: after
      // 7, both 7 and 6 count as stale. A different sender, as after a change of controller, is
      // accepted with whatever number it starts from.
      if (m->senderActor == view.lastIncomingSender_ && m->sequence <= view.lastIncomingSequence_) {
        ++staleStreams_;
        return true;
      }
      view.lastIncomingSender_ = m->senderActor;
      view.lastIncomingSequence_ = m->sequence;
      if (view.observer_) {
        SerializationStream stream = SerializationStream::ForReading(std::move(m->values));
        view.observer_(stream, MessageInfo{m->senderActor, m->viewId, static_cast<double>(m->serverTimeMs)});
      }
      return true;
    }
    case MessageType::TimeReply:
      // Well-formed answers are taken as they arrive (TakeTimeReply); one that gets here is not.
      return Decode<TimeReplyMsg>(bytes).has_value();
    case MessageType::StatsReply: {
      auto m = Decode<StatsReplyMsg>(bytes);
      if (!m) return false;
      Call(callbacks.onStats, m->json);
      return true;
    }
    default: return false;
  }
}

// The flush at the end also sends what was queued since the last one, such as remote calls and
// join requests, even when no stream is due.
void RoomClient::SendOutgoing() {
  if (host_ == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  const double stamp = LocalMessageStamp();
  if (InRoom() && now >= nextSerialize_) {
    // The next slot is normally the old one plus the interval, which holds the average rate when
    // calls come a little late. With 50 ms slots and one due at 1000, a call at 1010 sets 1050. A
    // call at 1060 is more than an interval late and sets 1110, so missed slots aren't made up in
    // a burst.
    nextSerialize_ = (now - nextSerialize_ > serializeInterval_) ? now + serializeInterval_ : nextSerialize_ + serializeInterval_;
    for (auto& [id, view] : views_) {
      if (!view->observer_ || !view->IsMine()) continue;
      SerializationStream stream = SerializationStream::ForWriting();
      view->observer_(stream, MessageInfo{localActor_, id, stamp});
      // An observer that writes nothing costs no packet and uses up no sequence number.
      if (stream.Count() == 0) continue;
      Send(StreamMsg{id, ++view->outgoingSequence_, stream.TakeValues()}, false);
    }
  }
  // Last, so that the request leaves with the flush right after its stamp.
  SendTimeRequestIfDue(std::chrono::steady_clock::now());
  enet_host_flush(host_);
}

void RoomClient::SendTimeRequestIfDue(Clock::time_point now) {
  if (now < nextTimeRequest_ || !IsConnected() || state_ == State::Disconnecting || peer_ == nullptr) return;
  ++timeRequestsSent_;
  // The count already includes this request. If kQuickTimeRequests were 5, the first four would be
  // followed by the quick interval and the fifth by the long one.
  nextTimeRequest_ = now + (timeRequestsSent_ < kQuickTimeRequests ? kQuickTimeRequestInterval : kTimeRequestInterval);
  // Unreliable, because a resent request would carry an old stamp and make the round trip look
  // longer than it was.
  Send(TimeRequestMsg{MicrosecondsOf(now)}, false);
}

// True means the packet was a well-formed time reply and is used up here, whether or not it
// counted as a sample. A malformed one returns false, goes through the queue and ends the
// connection in DispatchPacket.
bool RoomClient::TakeTimeReply(std::span<const std::uint8_t> bytes, Clock::time_point receivedAt) {
  const std::optional<PacketHeader> header = PeekHeader(bytes);
  if (!header || header->type != MessageType::TimeReply) return false;
  const std::optional<TimeReplyMsg> reply = Decode<TimeReplyMsg>(bytes);
  if (!reply) return false;
  const std::int64_t receivedUs = MicrosecondsOf(receivedAt);
  // Only a stamp this client could have sent on this run counts.
  if (reply->clientTimeUs <= receivedUs && receivedUs - reply->clientTimeUs <= kOldestTimeAnswerUs) {
    // The sample is the send time, the server's time and the receive time, all in milliseconds; a
    // stamp of 2,500,000 microseconds becomes 2500.0.
    serverClock_.AddSample(static_cast<double>(reply->clientTimeUs) / 1000.0, static_cast<double>(reply->serverTimeMs),
                           MillisecondsOf(receivedAt));
  }
  return true;
}

double RoomClient::ServerTimeMs() const { return serverClock_.ServerTimeAt(MillisecondsOf(Clock::now())); }

// inLobby_ is set when the server's JoinedLobby is dispatched, not here.
void RoomClient::JoinLobby(const TypedLobby& lobby) { Send(JoinLobbyMsg{lobby}); }

void RoomClient::ListRooms(const TypedLobby& lobby) { Send(ListRoomsMsg{lobby}); }

void RoomClient::CreateRoom(const std::string& name, const RoomOptions& options, std::optional<TypedLobby> lobby) {
  if (state_ != State::ConnectedToMaster) {
    Log(LogLevel::Warning, "create room ignored: not connected, or already in or joining a room");
    return;
  }
  // Set before the answer comes, so that a second join request is refused meanwhile. JoinedRoom
  // moves the state on, and a refusal takes it back to ConnectedToMaster.
  state_ = State::Joining;
  Send(CreateRoomMsg{name, options, lobby.value_or(TypedLobby{}), !lobby.has_value()});
}

void RoomClient::JoinRoom(const std::string& name) {
  if (state_ != State::ConnectedToMaster) {
    Log(LogLevel::Warning, "join room ignored: not connected, or already in or joining a room");
    return;
  }
  state_ = State::Joining;
  Send(JoinRoomMsg{name});
}

void RoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, std::optional<TypedLobby> lobby) {
  if (state_ != State::ConnectedToMaster) {
    Log(LogLevel::Warning, "join or create room ignored: not connected, or already in or joining a room");
    return;
  }
  state_ = State::Joining;
  Send(JoinOrCreateRoomMsg{name, options, lobby.value_or(TypedLobby{}), !lobby.has_value()});
}

void RoomClient::JoinRandomRoom(const JoinRandomParams& params) { SendJoinRandom(params, false, {}, {}); }

void RoomClient::JoinRandomOrCreateRoom(const JoinRandomParams& params, const std::string& roomName,
                                        const RoomOptions& options) {
  SendJoinRandom(params, true, roomName, options);
}

// Serves both random joins. JoinRandomRoom passes an empty name and default options, since it
// doesn't ask for a room to be created.
void RoomClient::SendJoinRandom(const JoinRandomParams& params, bool createIfNoMatch, const std::string& roomName,
                                const RoomOptions& options) {
  if (state_ != State::ConnectedToMaster) {
    Log(LogLevel::Warning, "join random room ignored: not connected, or already in or joining a room");
    return;
  }
  state_ = State::Joining;
  JoinRandomRoomMsg m;
  m.expectedCustomProperties = params.expectedCustomProperties;
  m.expectedMaxPlayers = params.expectedMaxPlayers;
  m.matchmakingMode = params.matchmakingMode;
  m.lobby = params.lobby.value_or(TypedLobby{});
  // An absent lobby goes out as a default TypedLobby plus this flag, which keeps it apart from a
  // default lobby given explicitly.
  m.useCurrentLobby = !params.lobby.has_value();
  m.lobbyFilter = params.lobbyFilter;
  m.createIfNoMatch = createIfNoMatch;
  m.roomName = roomName;
  m.options = options;
  Send(m);
}

void RoomClient::LeaveRoom(bool becomeInactive) {
  // A room kept after a time-out is given up locally and at once. While a rejoin is under way the
  // server may be about to put the player back, so that case goes on to the ordinary leave
  // message.
  if (roomKept_ && state_ != State::Joining) {
    // Nothing to tell the service: it lets the player go at the end of its time to live.
    DropRoom();
    rejoinRoomName_.clear();
    rejoinToken_.clear();
    Call(callbacks.onLeftRoom);
    return;
  }
  if (state_ != State::InRoom && state_ != State::Joining) return;
  // The room stays in place until the server's LeftRoom message is dispatched, which drops it and
  // runs onLeftRoom.
  state_ = State::Leaving;
  // A player leaving as inactive keeps the name and token, so RejoinRoom can use them later.
  if (!becomeInactive) {
    rejoinRoomName_.clear();
    rejoinToken_.clear();
  }
  Send(LeaveRoomMsg{becomeInactive});
}

// True means only that the request was handed over; the answer comes as JoinedRoom or as a
// refusal. The token alone is enough, so no kept room is needed, as after leaving inactive.
bool RoomClient::RejoinRoom() {
  if (state_ != State::ConnectedToMaster || rejoinToken_.empty()) return false;
  state_ = State::Joining;
  Send(RejoinRoomMsg{rejoinRoomName_, rejoinToken_});
  return true;
}

void RoomClient::SetRoomProperties(const Properties& properties) {
  if (!InRoom()) {
    Log(LogLevel::Warning, "room properties not set: not in a room");
    return;
  }
  // The local Room isn't touched. It changes when RoomPropertiesChanged is dispatched, so a read
  // right after this call still gives the old values.
  Send(SetRoomPropertiesMsg{properties});
}

void RoomClient::SetRoomFlags(bool isOpen, bool isVisible) {
  if (!IsMasterClient()) {
    Log(LogLevel::Warning, "room flags not set: not the master client of a room");
    return;
  }
  Send(SetRoomFlagsMsg{isOpen, isVisible});
}

void RoomClient::RequestStats() { Send(StatsRequestMsg{}); }

// Makes the object here at once, without waiting for the server. Null means there is no room or no
// free id.
NetworkView* RoomClient::CreateLocalObject(const std::string& prefabPath, Vec3 position, Quat rotation,
                                           bool roomObject) {
  if (!InRoom()) {
    Log(LogLevel::Warning, fmt::format("cannot instantiate {}: not in a room", prefabPath));
    return nullptr;
  }
  std::uint32_t viewId = 0;
  // Continues from the last number given out and tries each number at most about once before
  // giving up.
  for (std::uint32_t tries = 0; tries < kViewsPerActor; ++tries) {
    const std::uint32_t number = nextViewNumber_;
    // Numbers run from 1 to 65535 and then wrap to 1, leaving out 0.
    nextViewNumber_ = nextViewNumber_ + 1 == kViewsPerActor ? 1 : nextViewNumber_ + 1;
    // Actor 3 with number 7 gives 3 * 65536 + 7 = 196615, so clients with different actor numbers
    // can't pick the same id.
    const std::uint32_t candidate = static_cast<std::uint32_t>(localActor_) * kViewsPerActor + number;
    if (views_.count(candidate) == 0) {
      viewId = candidate;
      break;
    }
  }
  if (viewId == 0) {
    Log(LogLevel::Error, "no free view id");
    return nullptr;
  }
  const NetworkView::Kind kind = roomObject ? NetworkView::Kind::RoomObject : NetworkView::Kind::Player;
  // A room object gets owner 0, though its id still carries the number of the client that made it.
  auto view = std::make_unique<NetworkView>(*this, viewId, kind, roomObject ? 0 : localActor_, prefabPath, position,
                                            rotation);
  NetworkView& ref = *view;
  views_[viewId] = std::move(view);
  // Queued before the handler runs, so remote calls the handler makes through the new view follow
  // the object on the same ordered channel.
  Send(InstantiateMsg{viewId, prefabPath, position, rotation, roomObject});
  Call(onInstantiate_, ref);
  return &ref;
}

NetworkView* RoomClient::Instantiate(const std::string& prefabPath, Vec3 position, Quat rotation) {
  return CreateLocalObject(prefabPath, position, rotation, false);
}

NetworkView* RoomClient::InstantiateRoomObject(const std::string& prefabPath, Vec3 position, Quat rotation) {
  if (!IsMasterClient()) {
    Log(LogLevel::Warning, fmt::format("cannot instantiate room object {}: not the master client", prefabPath));
    return nullptr;
  }
  return CreateLocalObject(prefabPath, position, rotation, true);
}

// Removes the object here without waiting for the server. The caller's reference stays good until
// the next Service, because DestroyView only parks the view.
bool RoomClient::Destroy(NetworkView& view) {
  if (view.IsSceneView() || !view.IsMine()) {
    Log(LogLevel::Warning, fmt::format("cannot destroy view {}: not controlled here", view.ViewId()));
    return false;
  }
  const std::uint32_t id = view.ViewId();
  Send(DestroyMsg{id});
  DestroyView(id);
  return true;
}

NetworkView* RoomClient::RegisterSceneView(std::uint32_t viewId) {
  if (!IsSceneViewId(viewId)) {
    Log(LogLevel::Error, fmt::format("scene view id {} out of range", viewId));
    return nullptr;
  }
  // Registering an id again returns the view already there with its handlers. A new slot starts
  // out null and is filled at once, since the loops over views_ dereference each entry untested.
  auto& slot = views_[viewId];
  if (!slot) slot = std::make_unique<NetworkView>(*this, viewId, NetworkView::Kind::Scene, 0, std::string{}, Vec3{}, Quat{});
  return slot.get();
}

// Unlike DestroyView, this doesn't run the destroyed handler; the view is only parked until the
// next Service.
void RoomClient::UnregisterSceneView(std::uint32_t viewId) {
  const auto it = views_.find(viewId);
  if (it == views_.end() || !it->second->IsSceneView()) return;
  graveyard_.push_back(std::move(it->second));
  views_.erase(it);
}

NetworkView* RoomClient::FindView(std::uint32_t viewId) {
  const auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second.get();
}

void RoomClient::SendRpc(NetworkView& view, const std::string& method, RpcTarget target, Values args) {
  if (!InRoom()) {
    Log(LogLevel::Warning, fmt::format("remote call {} not sent: not in a room", method));
    return;
  }
  if (!view.IsSceneView() && !view.IsMine()) {
    // The server refuses it; running it here alone would put this client out of step.
    Log(LogLevel::Warning, fmt::format("remote call {} not sent: view {} is controlled by actor {}", method,
                                       view.ViewId(), view.ControllerActorNr()));
    return;
  }
  // Others and OthersBuffered leave this client out; MasterClient includes it only while it is the
  // master.
  const bool runHere = target == RpcTarget::All || target == RpcTarget::AllBuffered ||
                       (target == RpcTarget::MasterClient && IsMasterClient());
  // Only a call meant for the master client alone, made by that client, can stay off the network.
  // All and AllBuffered run here and are sent as well.
  const bool othersNeedIt = !(target == RpcTarget::MasterClient && runHere);
  // Sent before the local run, so that calls the handler makes in turn reach the server after this
  // one.
  if (othersNeedIt) Send(RpcMsg{view.ViewId(), target, runHere, method, args});
  if (runHere && !view.Invoke(method, args, MessageInfo{localActor_, view.ViewId(), LocalMessageStamp()})) {
    Log(LogLevel::Warning, fmt::format("view {} has no remote call {}", view.ViewId(), method));
  }
}

}  // namespace engine::rooms
