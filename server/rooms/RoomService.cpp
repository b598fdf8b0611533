/*
 * Runs the server side of multiplayer rooms: it turns packets into changes to peers and rooms and
 * relays the results to the other players. OnPacket applies rate, size, version and greeting
 * checks, then Handle decodes by message type and passes the message to an On... method. The ways
 * into a room end in JoinExisting or OnRejoinRoom, while leaving, expiry and disconnects go
 * through Leave or RemoveActor. peers_ and rooms_ hold the state, and a Peer points straight at
 * its room, so a room may be erased only once nobody active is in it. A change to a room's
 * members, properties or flags has to be followed by Relisted, or the lobby directory goes out of
 * date.
 */
#include "server/rooms/RoomService.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/net/rooms/MessageCodec.h"
#include "server/rooms/LobbyFilter.h"

namespace pickleball::rooms {

using namespace engine::rooms;

namespace {

// An enum read from a packet can hold a number that names no enumerator, so Handle checks the
// decoded value here before a lobby is stored or looked up.
bool IsValidLobby(const TypedLobby& lobby) {
  return lobby.type == LobbyType::Default || lobby.type == LobbyType::SqlFilter;
}

bool IsValidMode(MatchmakingMode mode) {
  return mode == MatchmakingMode::FillRoom || mode == MatchmakingMode::Serial || mode == MatchmakingMode::Random;
}

// Measures by really encoding the properties, so maxPropertyBytes limits what goes over the wire
// and not what the map takes up in memory.
std::size_t EncodedSize(const Properties& props) {
  WireWriter w;
  Properties copy = props;
  w(copy);
  return w.Bytes().size();
}

}  // namespace

// throttle_ is built from log_, which works because log_ is declared earlier in the class and so
// is already set. An empty sink is replaced by the stderr one first, so both throttled and direct
// lines have somewhere to go.
RoomService::RoomService(Transport& transport, ServerLimits limits, LogSink log,
                         std::shared_ptr<const TicketVerifier> verifier)
    : transport_(transport),
      limits_(limits),
      log_(log ? std::move(log) : StderrLogSink()),
      random_(std::random_device{}()),
      verifier_(std::move(verifier)),
      unixSeconds_([] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
      }),
      directory_(limits.maxPacketBytes),
      throttle_(log_) {}

template <class Msg>
void RoomService::SendTo(PeerId peer, const Msg& message, bool reliable) {
  const std::vector<std::uint8_t> bytes = Encode(message);
  SendBytes(peer, bytes, reliable);
}

void RoomService::SendBytes(PeerId peer, std::span<const std::uint8_t> bytes, bool reliable) {
  ++counters_.messagesOut;
  counters_.bytesOut += bytes.size();
  transport_.Send(peer, bytes, reliable);
}

// The counters count deliveries, not calls: a 100-byte message to 3 peers adds 3 to messagesOut
// and 300 to bytesOut.
void RoomService::SendBytesMany(std::span<const PeerId> peers, std::span<const std::uint8_t> bytes, bool reliable) {
  if (peers.empty()) return;
  counters_.messagesOut += peers.size();
  counters_.bytesOut += bytes.size() * peers.size();
  transport_.SendMany(peers, bytes, reliable);
}

template <class Msg>
void RoomService::SendToAll(const std::vector<PeerId>& peers, const Msg& message, bool reliable) {
  // Checked before encoding, so a message nobody would receive costs nothing. With recipients, the
  // message is encoded once and the same bytes serve them all.
  if (peers.empty()) return;
  const std::vector<std::uint8_t> bytes = Encode(message);
  SendBytesMany(peers, bytes, reliable);
}

bool RoomService::OnConnect(PeerId id, std::int64_t nowMs) {
  if (peers_.size() >= limits_.maxPeers) {
    ++counters_.connectionsRefused;
    LogThrottled(LogLevel::Warning, "server full",
                 fmt::format("peer {} refused: {} peers connected", id, peers_.size()), nowMs);
    return false;
  }
  Peer peer;
  peer.id = id;
  peer.connectedAtMs = nowMs;
  peer.windowStartMs = nowMs;
  peers_.emplace(id, std::move(peer));
  ++counters_.peersConnected;
  return true;
}

// An unknown id is ignored, so a second call for the same peer does nothing. A peer in a room
// leaves it as inactive, which lets it rejoin if the room has a player TTL, and it gets no
// LeftRoomMsg because its connection is ending.
void RoomService::OnDisconnect(PeerId id, std::int64_t nowMs) {
  const auto it = peers_.find(id);
  if (it == peers_.end()) return;
  if (!it->second.roomName.empty()) Leave(it->second, true, nowMs, false);
  peers_.erase(id);
}

void RoomService::Disconnect(PeerId id, DisconnectReason reason, std::int64_t nowMs) {
  // Without this check, a repeated call for a peer already gone would log and count the drop
  // again.
  if (peers_.count(id) == 0) return;
  if (reason == DisconnectReason::SendQueueFull) ++counters_.slowPeersDropped;
  DropPeer(id, reason, nowMs);
}

// Removes the peer from its room and from peers_ before telling the transport. If the transport
// then reports the closing through OnDisconnect, the id is no longer found and nothing happens
// twice. Any Peer reference for this id dangles once this returns, so callers return straight
// after it.
void RoomService::DropPeer(PeerId id, DisconnectReason reason, std::int64_t nowMs) {
  LogThrottled(LogLevel::Warning, "dropped peer",
               fmt::format("dropping peer {}: {}", id, DescribeDisconnectReason(reason)), nowMs);
  ++counters_.peersDropped;
  OnDisconnect(id, nowMs);
  transport_.Drop(id, reason);
}

void RoomService::OnPacket(PeerId id, std::span<const std::uint8_t> bytes, std::int64_t nowMs) {
  const auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& peer = it->second;
  // Kept for Refuse, which many handlers call without having a time of their own to pass.
  nowMs_ = nowMs;
  ++counters_.messagesIn;
  counters_.bytesIn += bytes.size();

  // A fixed window, not a sliding one: the count starts again at the first packet that comes 1000
  // ms or more after the window opened. With a limit of 50, the 50th message in a window is
  // handled and the 51st drops the peer.
  if (nowMs - peer.windowStartMs >= 1000) {
    peer.windowStartMs = nowMs;
    peer.messagesInWindow = 0;
  }
  if (++peer.messagesInWindow > limits_.maxMessagesPerSecond) return DropPeer(id, DisconnectReason::TooManyMessages, nowMs);
  if (bytes.size() > limits_.maxPacketBytes) return DropPeer(id, DisconnectReason::OversizedPacket, nowMs);
  // Only the header is read here, so a wrong version is reported as such before the body is
  // decoded with this version's layout.
  const std::optional<PacketHeader> header = PeekHeader(bytes);
  if (!header) return DropPeer(id, DisconnectReason::MalformedPacket, nowMs);
  if (header->version != kProtocolVersion) return DropPeer(id, DisconnectReason::VersionMismatch, nowMs);
  // Before its Hello a peer may only greet or ask for the stats. The handlers rely on this, since
  // they use peer.userId, which OnHello sets.
  if (!peer.greeted && header->type != MessageType::Hello && header->type != MessageType::StatsRequest) {
    return DropPeer(id, DisconnectReason::OutOfProtocol, nowMs);
  }
  Handle(peer, header->type, bytes, nowMs);
}

void RoomService::Handle(Peer& peer, MessageType type, std::span<const std::uint8_t> bytes, std::int64_t nowMs) {
  // Copied because DropPeer erases the Peer that the reference points to, while the id is still
  // needed in the lambda and the later drops.
  const PeerId id = peer.id;
  auto malformed = [&] { DropPeer(id, DisconnectReason::MalformedPacket, nowMs); };

// The return inside the macro leaves Handle itself, so code after ROOMS_DECODE can count on var
// holding a message. Messages without a use for their content are decoded too, so a bad body still
// drops the peer.
#define ROOMS_DECODE(Msg, var)        \
  auto var = Decode<Msg>(bytes);      \
  if (!var) return malformed();

  switch (type) {
    case MessageType::Hello: {
      ROOMS_DECODE(HelloMsg, m);
      // A second Hello is refused, so a peer can't change its user id once it is in use in a room.
      if (peer.greeted || m->userId.size() > limits_.maxUserIdLength) {
        return DropPeer(id, DisconnectReason::OutOfProtocol, nowMs);
      }
      return OnHello(peer, *m, nowMs);
    }
    case MessageType::JoinLobby: {
      ROOMS_DECODE(JoinLobbyMsg, m);
      if (!IsValidLobby(m->lobby)) return malformed();
      return OnJoinLobby(peer, *m);
    }
    case MessageType::LeaveLobby: {
      ROOMS_DECODE(LeaveLobbyMsg, m);
      peer.lobby.reset();
      return;
    }
    case MessageType::ListRooms: {
      ROOMS_DECODE(ListRoomsMsg, m);
      if (!IsValidLobby(m->lobby)) return malformed();
      return SendRoomList(peer, m->lobby);
    }
    case MessageType::CreateRoom: {
      ROOMS_DECODE(CreateRoomMsg, m);
      if (!IsValidLobby(m->lobby)) return malformed();
      return OnCreateRoom(peer, *m);
    }
    case MessageType::JoinRoom: {
      ROOMS_DECODE(JoinRoomMsg, m);
      return OnJoinRoom(peer, *m);
    }
    case MessageType::RejoinRoom: {
      ROOMS_DECODE(RejoinRoomMsg, m);
      return OnRejoinRoom(peer, *m);
    }
    case MessageType::JoinOrCreateRoom: {
      ROOMS_DECODE(JoinOrCreateRoomMsg, m);
      if (!IsValidLobby(m->lobby)) return malformed();
      return OnJoinOrCreateRoom(peer, *m);
    }
    case MessageType::JoinRandomRoom: {
      ROOMS_DECODE(JoinRandomRoomMsg, m);
      if (!IsValidLobby(m->lobby) || !IsValidMode(m->matchmakingMode)) return malformed();
      return OnJoinRandomRoom(peer, *m);
    }
    case MessageType::LeaveRoom: {
      ROOMS_DECODE(LeaveRoomMsg, m);
      // Leaving while in no room is answered as a success, so a client that asks twice, or asks
      // after it has already left, still gets the reply it waits for.
      if (peer.roomName.empty()) {
        SendTo(id, LeftRoomMsg{});
        return;
      }
      return Leave(peer, m->becomeInactive, nowMs, true);
    }
    case MessageType::SetRoomProperties: {
      ROOMS_DECODE(SetRoomPropertiesMsg, m);
      return OnSetRoomProperties(peer, *m);
    }
    case MessageType::SetRoomFlags: {
      ROOMS_DECODE(SetRoomFlagsMsg, m);
      return OnSetRoomFlags(peer, *m);
    }
    case MessageType::Instantiate: {
      ROOMS_DECODE(InstantiateMsg, m);
      return OnInstantiate(peer, *m);
    }
    case MessageType::Destroy: {
      ROOMS_DECODE(DestroyMsg, m);
      return OnDestroy(peer, *m);
    }
    case MessageType::Rpc: {
      ROOMS_DECODE(RpcMsg, m);
      if (!IsValid(m->target)) return malformed();
      return OnRpc(peer, *m, nowMs);
    }
    case MessageType::Stream: return OnStream(peer, bytes, nowMs);
    case MessageType::TimeRequest: {
      ROOMS_DECODE(TimeRequestMsg, m);
      // Unreliable, on the stream channel: a late answer is no use, and a lost one is only a lost sample.
      SendTo(id, TimeReplyMsg{m->clientTimeUs, nowMs}, false);
      return;
    }
    case MessageType::StatsRequest: {
      ROOMS_DECODE(StatsRequestMsg, m);
      SendTo(id, StatsReplyMsg{StatsJson()});
      return;
    }
    default:
      // Unknown types and the server's own messages.
      return DropPeer(id, DisconnectReason::OutOfProtocol, nowMs);
  }
#undef ROOMS_DECODE
}

void RoomService::OnHello(Peer& peer, const HelloMsg& m, std::int64_t nowMs) {
  // With a verifier, an empty user id counts as malformed without the verifier being asked, so the
  // generated names further down are given out only when there is no verifier.
  if (verifier_) {
    const TicketVerifier::Result result = m.userId.empty()
                                              ? TicketVerifier::Result::Malformed
                                              : verifier_->Verify(m.ticket, m.userId, unixSeconds_());
    if (result != TicketVerifier::Result::Valid) {
      // The ticket itself is never written out: it would let a reader of the log replay it.
      ++counters_.unverified;
      LogThrottled(LogLevel::Warning, "unverified",
                   fmt::format("peer {} claiming user id '{}' refused: {}", peer.id,
                               m.userId.substr(0, limits_.maxUserIdLength), TicketVerifier::Describe(result)),
                   nowMs);
      return DropPeer(peer.id, DisconnectReason::Unverified, nowMs);
    }
  }
  peer.greeted = true;
  peer.userId = m.userId;
  if (peer.userId.empty()) {
    // The counter alone keeps generated names apart within one run of the server, and the random
    // part makes it unlikely that they repeat after a restart, when the counter is back at 1. The
    // result looks like user-7-0000beef.
    peer.userId = fmt::format("user-{}-{:08x}", nextGeneratedUser_++, static_cast<std::uint32_t>(random_()));
  }
  SendTo(peer.id, WelcomeMsg{peer.userId, PICKLEBALL_VERSION});
}

// Only possible outside a room, as JoinExisting and OnRejoinRoom clear the peer's lobby on entry.
// The confirmation goes out before the room list, and the lobby type has already been checked in
// Handle.
void RoomService::OnJoinLobby(Peer& peer, const JoinLobbyMsg& m) {
  if (!peer.roomName.empty()) return Fail(peer, Operation::JoinLobby, ReturnCode::AlreadyInRoom);
  if (m.lobby.name.size() > limits_.maxNameLength) return Fail(peer, Operation::JoinLobby, ReturnCode::InvalidArgument);
  peer.lobby = m.lobby;
  SendTo(peer.id, JoinedLobbyMsg{m.lobby});
  SendRoomList(peer, m.lobby);
}

void RoomService::SendRoomList(Peer& peer, const TypedLobby& lobby) {
  // A copy of the lobby's packet, which is put together again only after a change.
  SendBytes(peer.id, directory_.RefreshedListPacket(lobby), true);
}

// A peer that asks for its current lobby but is in none gets the default-constructed one. The
// result is a copy, which matters because JoinExisting clears peer.lobby while the join is still
// going on.
TypedLobby RoomService::ChooseLobby(const Peer& peer, bool useCurrent, const TypedLobby& given) const {
  if (!useCurrent) return given;
  return peer.lobby.value_or(TypedLobby{});
}

// Checks the count and the keys first, so the costlier encoding is done only for a set that has
// passed them. Empty keys are refused.
bool RoomService::PropertiesFit(const Properties& props) const {
  if (props.size() > limits_.maxPropertiesPerRoom) return false;
  for (const auto& [key, value] : props) {
    if (key.empty() || key.size() > limits_.maxNameLength) return false;
  }
  return EncodedSize(props) <= limits_.maxPropertyBytes;
}

std::optional<ReturnCode> RoomService::CheckOptions(const RoomOptions& options) const {
  if (!PropertiesFit(options.customProperties)) return ReturnCode::InvalidArgument;
  if (options.propertiesListedInLobby.size() > limits_.maxPropertiesPerRoom) return ReturnCode::InvalidArgument;
  if (options.playerTtlMs > limits_.maxPlayerTtlMs) return ReturnCode::InvalidArgument;
  return std::nullopt;
}

// Draws again while the name is taken. The 64-bit number is padded to 16 hex digits, so generated
// names all have the same length.
std::string RoomService::UniqueRoomName() {
  while (true) {
    std::string name = fmt::format("room-{:016x}", random_());
    if (rooms_.count(name) == 0) return name;
  }
}

// Answers the peer with an error and leaves no trace in the log or counters. Refuse is the
// opposite: it counts and logs but sends nothing, so a handler that wants both calls both.
void RoomService::Fail(const Peer& peer, Operation op, ReturnCode code) {
  SendTo(peer.id, OperationFailedMsg{op, code, std::string(DescribeReturnCode(code))});
}

void RoomService::Refuse(const Peer& peer, const std::string& what) {
  ++counters_.refused;
  LogThrottled(LogLevel::Warning, "refused message",
               fmt::format("refused from peer {} (actor {} in {}): {}", peer.id, peer.actor,
                           peer.roomName.empty() ? "no room" : peer.roomName, what),
               nowMs_);
}

// The checks all come before the room is made, so a failure leaves nothing to undo. Failures are
// reported as CreateRoom even when the request was to join or create, or to join a random room.
void RoomService::CreateAndJoin(Peer& peer, const std::string& requestedName, const RoomOptions& options,
                                const TypedLobby& lobby) {
  if (!peer.roomName.empty()) return Fail(peer, Operation::CreateRoom, ReturnCode::AlreadyInRoom);
  if (requestedName.size() > limits_.maxNameLength || lobby.name.size() > limits_.maxNameLength) {
    return Fail(peer, Operation::CreateRoom, ReturnCode::InvalidArgument);
  }
  if (const auto bad = CheckOptions(options)) return Fail(peer, Operation::CreateRoom, *bad);
  if (rooms_.size() >= limits_.maxRooms) return Fail(peer, Operation::CreateRoom, ReturnCode::LimitReached);
  if (!requestedName.empty() && rooms_.count(requestedName) != 0) {
    return Fail(peer, Operation::CreateRoom, ReturnCode::RoomNameTaken);
  }
  const std::string name = requestedName.empty() ? UniqueRoomName() : requestedName;
  // A request for 0 players means the server's limit, and larger requests are cut down to it. With
  // a limit of 16, asking for 0 or 20 gives 16 and asking for 4 gives 4.
  const std::uint8_t maxPlayers = options.maxPlayers == 0 ? limits_.maxPlayersPerRoom
                                                          : std::min(options.maxPlayers, limits_.maxPlayersPerRoom);
  auto room = std::make_unique<ServerRoom>(name, lobby, options, maxPlayers, nextRoomOrder_++);
  // Taken before the unique_ptr moves into the map. The room itself stays where it is, so this
  // reference and the pointers kept in Peer hold until the room is erased.
  ServerRoom& ref = *room;
  rooms_.emplace(name, std::move(room));
  ++counters_.roomsCreated;
  Log(LogLevel::Debug, fmt::format("room {} created by {}", name, peer.userId));
  JoinExisting(peer, ref, true);
}

// The first failing test decides the code, so a room both closed and full reports RoomClosed. Only
// active members count as the same user: someone whose old place is inactive may still join afresh
// as a new actor.
std::optional<ReturnCode> RoomService::CheckJoinable(const Peer& peer, const ServerRoom& room) const {
  if (!room.IsOpen()) return ReturnCode::RoomClosed;
  if (room.IsFull()) return ReturnCode::RoomFull;
  if (room.HasActiveUser(peer.userId)) return ReturnCode::UserAlreadyInRoom;
  return std::nullopt;
}

// Callers have checked that the peer is in no room and that the room can take it, so this can't
// fail. The newcomer's state is sent before the others hear of the arrival.
void RoomService::JoinExisting(Peer& peer, ServerRoom& room, bool created) {
  // A room still filling up (IsFull) gives the newcomer the slot of a player who dropped out.
  if (room.Occupancy() >= room.MaxPlayers()) {
    // With 4 places held by 3 active players and 1 inactive one, the inactive one is removed here
    // and its token stops working. DeleteIfAbandoned isn't called, since the room is about to gain
    // a member.
    if (const auto dropped = room.LongestInactive()) RemoveActor(room, *dropped);
  }
  // Collected before AddMember, so the newcomer isn't told of its own arrival, and after the
  // removal above.
  const std::vector<PeerId> others = room.ActivePeers();
  ServerRoom::Member& member = room.AddMember(peer.id, peer.userId);
  Relisted(room);
  peer.roomName = room.Name();
  peer.room = &room;
  peer.actor = member.actor;
  peer.lobby.reset();
  // Set before SendRoomState, whose JoinedRoomMsg carries the token to the client. Without a
  // player TTL nobody is kept as inactive, so there is nothing to rejoin and the token stays as it
  // was.
  if (room.PlayerTtlMs() > 0) member.rejoinToken = NewRejoinToken();
  SendRoomState(peer, room, member, created, false);
  SendToAll(others, PlayerEnteredMsg{PlayerEntry{member.actor, member.userId, false}});
}

// Sends the room first, then its objects, then the kept calls, so that a call made through a view
// comes after the view it needs.
void RoomService::SendRoomState(Peer& peer, ServerRoom& room, ServerRoom::Member& member, bool created, bool rejoined) {
  SendTo(peer.id, JoinedRoomMsg{room.Snapshot(), member.actor, created, rejoined, member.rejoinToken});
  for (const ServerRoom::NetObject& o : room.Objects()) {
    SendTo(peer.id, ObjectCreatedMsg{o.viewId, o.prefabPath, o.position, o.rotation, o.ownerActor, o.creatorActor});
  }
  for (const ServerRoom::BufferedCall& call : room.BufferedCalls()) SendBytes(peer.id, call.encodedEvent, true);
}

std::string RoomService::NewRejoinToken() {
  std::random_device entropy;  // the system's entropy source, not the matchmaking generator
  std::string token;
  // Four 32-bit draws make 32 hex digits. The padding keeps the length fixed: a draw of 0x1f
  // becomes 0000001f.
  for (int i = 0; i < 4; ++i) token += fmt::format("{:08x}", entropy());
  return token;
}

// Gives a player back its old actor number, and with it the objects it still owns. CheckJoinable
// isn't used, so a closed or full room still takes the player back: its place was held all along.
void RoomService::OnRejoinRoom(Peer& peer, const RejoinRoomMsg& m) {
  if (!peer.roomName.empty()) return Fail(peer, Operation::JoinRoom, ReturnCode::AlreadyInRoom);
  const auto it = rooms_.find(m.roomName);
  if (it == rooms_.end()) return Fail(peer, Operation::JoinRoom, ReturnCode::RoomNotFound);
  ServerRoom& room = *it->second;
  ServerRoom::Member* member = room.FindInactiveByToken(m.rejoinToken);
  // The token alone isn't enough: the greeted user id must also be that of the member. Both
  // failures give the client the same code.
  if (member == nullptr || member->userId != peer.userId) {
    Refuse(peer, fmt::format("rejoin of {} without a valid token", m.roomName));
    return Fail(peer, Operation::JoinRoom, ReturnCode::NotInactiveHere);
  }
  const std::vector<PeerId> others = room.ActivePeers();
  member->peer = peer.id;
  // A new token replaces the one just used, so each token brings a player back at most once.
  member->rejoinToken = NewRejoinToken();
  Relisted(room);
  peer.roomName = room.Name();
  peer.room = &room;
  peer.actor = member->actor;
  peer.lobby.reset();
  // The election comes after the member is active again and before the snapshot is taken. The
  // returning player thus gets the room as it stands afterwards, and only the others need
  // MasterChangedMsg.
  const bool masterChanged = room.ElectMaster();
  SendRoomState(peer, room, *member, false, true);
  if (masterChanged) SendToAll(others, MasterChangedMsg{room.MasterActor()});
  SendToAll(others, PlayerEnteredMsg{PlayerEntry{member->actor, member->userId, false}});
}

void RoomService::OnCreateRoom(Peer& peer, const CreateRoomMsg& m) {
  CreateAndJoin(peer, m.roomName, m.options, ChooseLobby(peer, m.useCurrentLobby, m.lobby));
}

void RoomService::OnJoinRoom(Peer& peer, const JoinRoomMsg& m) {
  if (!peer.roomName.empty()) return Fail(peer, Operation::JoinRoom, ReturnCode::AlreadyInRoom);
  const auto it = rooms_.find(m.roomName);
  if (it == rooms_.end()) return Fail(peer, Operation::JoinRoom, ReturnCode::RoomNotFound);
  if (const auto bad = CheckJoinable(peer, *it->second)) return Fail(peer, Operation::JoinRoom, *bad);
  JoinExisting(peer, *it->second, false);
}

void RoomService::OnJoinOrCreateRoom(Peer& peer, const JoinOrCreateRoomMsg& m) {
  if (!peer.roomName.empty()) return Fail(peer, Operation::JoinRoom, ReturnCode::AlreadyInRoom);
  if (m.roomName.empty()) return Fail(peer, Operation::JoinRoom, ReturnCode::InvalidArgument);
  const auto it = rooms_.find(m.roomName);
  // The name was free a moment ago and the service is single-threaded, so no other peer can take
  // it before CreateAndJoin does.
  if (it == rooms_.end()) return CreateAndJoin(peer, m.roomName, m.options, ChooseLobby(peer, m.useCurrentLobby, m.lobby));
  if (const auto bad = CheckJoinable(peer, *it->second)) return Fail(peer, Operation::JoinRoom, *bad);
  JoinExisting(peer, *it->second, false);
}

void RoomService::OnJoinRandomRoom(Peer& peer, const JoinRandomRoomMsg& m) {
  if (!peer.roomName.empty()) return Fail(peer, Operation::JoinRandomRoom, ReturnCode::AlreadyInRoom);
  if (m.lobbyFilter.size() > limits_.maxFilterLength) return Fail(peer, Operation::JoinRandomRoom, ReturnCode::InvalidFilter);
  const std::optional<LobbyFilter> filter = LobbyFilter::Parse(m.lobbyFilter);
  if (!filter) return Fail(peer, Operation::JoinRandomRoom, ReturnCode::InvalidFilter);
  const TypedLobby lobby = ChooseLobby(peer, m.useCurrentLobby, m.lobby);

  // The expected properties and the filter's own equality terms go to the directory together to
  // narrow the search. What it returns is still checked in full below, so the result doesn't
  // depend on how finely the directory sorts.
  std::vector<RoomDirectory::Equality> equalities(m.expectedCustomProperties.begin(), m.expectedCustomProperties.end());
  for (const auto& term : filter->EqualityTerms()) equalities.push_back(term);
  std::vector<ServerRoom*> candidates;
  for (ServerRoom* room : directory_.Candidates(lobby, equalities)) {
    if (CheckJoinable(peer, *room)) continue;
    if (m.expectedMaxPlayers != 0 && room->MaxPlayers() != m.expectedMaxPlayers) continue;
    // Matching uses the properties shown in the lobby, not the room's full set. A key missing from
    // them fails the expected match, even if the room has it privately.
    const Properties listed = room->LobbyProperties();
    const bool expectedMatch = std::all_of(m.expectedCustomProperties.begin(), m.expectedCustomProperties.end(),
                                           [&](const auto& kv) {
                                             const auto found = listed.find(kv.first);
                                             return found != listed.end() && found->second == kv.second;
                                           });
    if (!expectedMatch || !filter->Matches(listed)) continue;
    candidates.push_back(room);
  }

  ServerRoom* chosen = nullptr;
  if (!candidates.empty()) {
    switch (m.matchmakingMode) {
      case MatchmakingMode::FillRoom:
        // The comparison puts the fuller room first, so min_element finds the one with the most
        // active players, and the oldest wins a tie. With active counts 2, 3 and 3 and creation
        // orders 1, 5 and 4, the room with order 4 is chosen.
        chosen = *std::min_element(candidates.begin(), candidates.end(), [](ServerRoom* a, ServerRoom* b) {
          if (a->ActiveCount() != b->ActiveCount()) return a->ActiveCount() > b->ActiveCount();
          return a->CreationOrder() < b->CreationOrder();
        });
        break;
      case MatchmakingMode::Serial:
        chosen = *std::min_element(candidates.begin(), candidates.end(),
                                   [](ServerRoom* a, ServerRoom* b) { return a->CreationOrder() < b->CreationOrder(); });
        break;
      case MatchmakingMode::Random:
        // The distribution includes both ends, hence size() - 1. The list isn't empty here, so the
        // subtraction can't wrap round.
        chosen = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random_)];
        break;
    }
  }
  if (chosen != nullptr) return JoinExisting(peer, *chosen, false);
  if (!m.createIfNoMatch) return Fail(peer, Operation::JoinRandomRoom, ReturnCode::NoMatchFound);
  CreateAndJoin(peer, m.roomName, m.options, lobby);
}

// peer.room can be followed without a lookup because DeleteIfAbandoned keeps a room with an active
// member, and Leave clears the pointer before the room can go.
ServerRoom* RoomService::RoomOf(const Peer& peer) { return peer.roomName.empty() ? nullptr : peer.room; }

// Any player in the room may change its properties, unlike the flags, which are the master's.
void RoomService::OnSetRoomProperties(Peer& peer, const SetRoomPropertiesMsg& m) {
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return Fail(peer, Operation::SetRoomProperties, ReturnCode::NotInRoom);
  // The change is merged into a copy, so one that breaks a limit leaves the room untouched. A
  // monostate value removes its key: {a:1, b:2} changed by {a:none, c:3} becomes {b:2, c:3}, and
  // the limits apply to that result.
  Properties next = room->CustomProperties();
  for (const auto& [key, value] : m.properties) {
    if (std::holds_alternative<std::monostate>(value)) {
      next.erase(key);
    } else {
      next[key] = value;
    }
  }
  if (!PropertiesFit(next)) return Fail(peer, Operation::SetRoomProperties, ReturnCode::LimitReached);
  room->MutableCustomProperties() = std::move(next);
  Relisted(*room);
  // Only the changes are sent, removals included, and the sender gets them too, as its
  // confirmation.
  SendToAll(room->ActivePeers(), RoomPropertiesChangedMsg{m.properties, peer.actor});
}

void RoomService::OnSetRoomFlags(Peer& peer, const SetRoomFlagsMsg& m) {
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return Fail(peer, Operation::SetRoomFlags, ReturnCode::NotInRoom);
  if (room->MasterActor() != peer.actor) {
    Refuse(peer, "room flags set by a player who is not the master");
    return Fail(peer, Operation::SetRoomFlags, ReturnCode::NotMasterClient);
  }
  room->SetFlags(m.isOpen, m.isVisible);
  Relisted(*room);
  SendToAll(room->ActivePeers(), RoomFlagsChangedMsg{m.isOpen, m.isVisible, peer.actor});
}

// The sender has already made its own copy, so success is relayed to the others only, and a
// refusal has to tell the sender to remove it.
void RoomService::OnInstantiate(Peer& peer, const InstantiateMsg& m) {
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return Refuse(peer, "instantiate outside a room");
  auto refuse = [&](const std::string& why) {
    Refuse(peer, fmt::format("instantiate {} as view {}: {}", m.prefabPath, m.viewId, why));
    SendTo(peer.id, ObjectDestroyedMsg{m.viewId});  // takes back the sender's local copy
  };
  // Both parts are needed: the id must fall in the sender's own block, and not on the block's
  // first number. Different actors therefore can't pick the same id.
  if (ActorOfViewId(m.viewId) != static_cast<std::uint32_t>(peer.actor) || m.viewId % kViewsPerActor == 0) {
    return refuse("view id outside the sender's range");
  }
  if (room->FindObject(m.viewId) != nullptr) return refuse("view id in use");
  if (m.prefabPath.empty() || m.prefabPath.size() > limits_.maxPrefabPathLength) return refuse("bad resource path");
  if (room->Objects().size() >= limits_.maxObjectsPerRoom) return refuse("object limit reached");
  if (m.isRoomObject && room->MasterActor() != peer.actor) return refuse("room objects are the master's");
  // Owner 0 keeps a room object out of the list RemoveActor destroys. If actor 3 is master and
  // makes one, it gets owner 0 and creator 3, and it stays when actor 3 leaves.
  const std::int32_t owner = m.isRoomObject ? 0 : peer.actor;
  room->Objects().push_back(ServerRoom::NetObject{m.viewId, m.prefabPath, m.position, m.rotation, owner, peer.actor});
  SendToAll(room->ActivePeers(peer.actor), ObjectCreatedMsg{m.viewId, m.prefabPath, m.position, m.rotation, owner, peer.actor});
}

void RoomService::OnDestroy(Peer& peer, const DestroyMsg& m) {
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return Refuse(peer, "destroy outside a room");
  if (room->FindObject(m.viewId) == nullptr) return;  // already gone
  if (room->ControllerOf(m.viewId) != peer.actor) return Refuse(peer, fmt::format("destroy of view {}", m.viewId));
  room->RemoveObject(m.viewId);
  SendToAll(room->ActivePeers(peer.actor), ObjectDestroyedMsg{m.viewId});
}

void RoomService::OnRpc(Peer& peer, const RpcMsg& m, std::int64_t nowMs) {
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return Refuse(peer, fmt::format("remote call {} outside a room", m.method));
  if (m.method.empty() || m.method.size() > limits_.maxMethodNameLength) return Refuse(peer, "remote call name");
  const bool sceneView = IsSceneViewId(m.viewId);
  // Scene views skip both checks, so any player in the room may call through them. Other views
  // must exist and be controlled by the caller.
  if (!sceneView) {
    if (room->FindObject(m.viewId) == nullptr) return;  // destroyed while the call was on its way
    if (room->ControllerOf(m.viewId) != peer.actor) {
      return Refuse(peer, fmt::format("remote call {} through view {} it does not control", m.method, m.viewId));
    }
  }
  // Encoded once, with the server's time in it. The same bytes are kept and relayed, so someone
  // who joins later gets the call with the time it was first made.
  RpcEventMsg event{m.viewId, peer.actor, nowMs, m.method, m.args};
  const std::vector<std::uint8_t> bytes = Encode(event);
  // Comes before any relaying, so a call that can't be kept isn't delivered to anyone. With a
  // 1000-byte limit and 900 bytes kept, a call of 100 bytes fits and one of 101 is refused.
  if (IsBuffered(m.target)) {
    if (room->BufferedCalls().size() >= limits_.maxBufferedCallsPerRoom ||
        room->BufferedBytes() + bytes.size() > limits_.maxBufferedBytesPerRoom) {
      return Refuse(peer, fmt::format("kept call {}: room's limit reached", m.method));
    }
    room->AddBufferedCall(m.viewId, bytes);
  }
  if (m.target == RpcTarget::MasterClient) {
    // When the master is the caller and has already run the call, sending it back would run it
    // twice.
    if (m.ranOnSender && room->MasterActor() == peer.actor) return;
    if (const auto master = room->PeerOf(room->MasterActor())) SendBytes(*master, bytes, true);
    return;
  }
  // All and AllBuffered have already run on the sender.
  SendBytesMany(room->ActivePeers(peer.actor), bytes, true);
  // The sender gets its own call back only if the target includes it and it hasn't run the call
  // yet. For the remaining targets it hears nothing.
  if (!m.ranOnSender && (m.target == RpcTarget::All || m.target == RpcTarget::AllBuffered)) SendBytes(peer.id, bytes, true);
}

// Streams are most of the traffic: the record is checked in place and relayed
// as it came, behind a new head, without being unpacked.
void RoomService::OnStream(Peer& peer, std::span<const std::uint8_t> bytes, std::int64_t nowMs) {
  const std::optional<StreamView> stream = ReadStreamInPlace(bytes);
  if (!stream) return DropPeer(peer.id, DisconnectReason::MalformedPacket, nowMs);
  ServerRoom* room = RoomOf(peer);
  if (room == nullptr) return;  // left while records were on their way
  if (!IsSceneViewId(stream->viewId) && room->FindObject(stream->viewId) == nullptr) return;
  // Scene views are checked too, unlike in OnRpc: only the view's controller may stream it.
  if (room->ControllerOf(stream->viewId) != peer.actor) {
    return Refuse(peer, fmt::format("stream of view {} it does not control", stream->viewId));
  }
  ServerRoom::StreamState& state = room->StreamStateOf(stream->viewId);
  // Streams can arrive late or twice, so an older or equal number from the same sender is dropped.
  // After 10 from actor 2, its 9 and 10 are stale and its 11 passes. A different actor taking over
  // the view is let through whatever its number, since its own count may start lower.
  if (state.lastSender == peer.actor && stream->sequence <= state.lastSequence) {
    ++counters_.staleStreams;
    return;
  }
  state.lastSender = peer.actor;
  state.lastSequence = stream->sequence;
  // Fills a list kept as a member, so its memory can be used again for the next record.
  room->ActivePeersInto(scratchPeers_, peer.actor);
  if (scratchPeers_.empty()) return;
  const std::vector<std::uint8_t> event = EncodeStreamEvent(*stream, peer.actor, nowMs);
  SendBytesMany(scratchPeers_, event, false);
}

void RoomService::Leave(Peer& peer, bool becomeInactive, std::int64_t nowMs, bool notifyLeaver) {
  ServerRoom* room = RoomOf(peer);
  // The name and actor are copied before the peer's fields are cleared, as the rest of the method
  // still needs them, DeleteIfAbandoned last of all.
  const std::string roomName = peer.roomName;
  const std::int32_t actor = peer.actor;
  peer.roomName.clear();
  peer.room = nullptr;
  peer.actor = 0;
  if (notifyLeaver) SendTo(peer.id, LeftRoomMsg{});
  if (room == nullptr) return;
  ServerRoom::Member* member = room->FindMember(actor);
  if (member == nullptr) return;

  // The wish to stay as inactive counts only in a room with a player TTL; otherwise the player is
  // removed for good.
  if (becomeInactive && room->PlayerTtlMs() > 0) {
    // Clearing the peer takes the member out of the active ones, so it has to come before the
    // relisting, the election and the messages. The member keeps its objects and actor number for
    // a rejoin.
    member->peer.reset();
    member->inactiveSinceMs = nowMs;
    Relisted(*room);
    if (room->ElectMaster()) SendToAll(room->ActivePeers(), MasterChangedMsg{room->MasterActor()});
    SendToAll(room->ActivePeers(), PlayerLeftMsg{actor, true});
  } else {
    RemoveActor(*room, actor);
  }
  DeleteIfAbandoned(roomName);
}

// Takes a player out for good, with the objects it owns. It doesn't delete the room, which is left
// to the callers: Tick calls this while walking rooms_, and erasing there would break the loop.
void RoomService::RemoveActor(ServerRoom& room, std::int32_t actor) {
  // The ids are collected first because RemoveObject changes the list being walked.
  std::vector<std::uint32_t> owned;
  for (const ServerRoom::NetObject& o : room.Objects()) {
    if (o.ownerActor == actor) owned.push_back(o.viewId);
  }
  room.RemoveMember(actor);
  Relisted(room);
  // Read after RemoveMember, so the leaver isn't among those told.
  const std::vector<PeerId> remaining = room.ActivePeers();
  for (std::uint32_t viewId : owned) {
    room.RemoveObject(viewId);
    SendToAll(remaining, ObjectDestroyedMsg{viewId});
  }
  if (room.ElectMaster()) SendToAll(remaining, MasterChangedMsg{room.MasterActor()});
  SendToAll(remaining, PlayerLeftMsg{actor, false});
}

// An empty room goes, and one with an active player stays. With 2 inactive players and nobody
// active, it stays only if it has been full at some time. Does nothing for a name that no longer
// exists.
void RoomService::DeleteIfAbandoned(const std::string& roomName) {
  const auto it = rooms_.find(roomName);
  if (it == rooms_.end()) return;
  // Inactive players keep a room that has been full; one still filling up that nobody active
  // is in has nothing to come back to.
  const ServerRoom& room = *it->second;
  if (room.Occupancy() > 0 && (room.HasFilled() || room.ActiveCount() > 0)) return;
  Log(LogLevel::Debug, fmt::format("room {} closed", roomName));
  // Has to come before the erase, because the directory hands out pointers to rooms and needs this
  // one alive to take it off its lists.
  directory_.Remove(*it->second);
  rooms_.erase(it);
}

void RoomService::Tick(std::int64_t nowMs) {
  nowMs_ = nowMs;
  throttle_.Flush(nowMs);
  counters_.logLinesHeldBack = throttle_.HeldBack();
  // Collected first, since DropPeer erases from peers_ and would invalidate the loop's iterator.
  std::vector<PeerId> silent;
  for (const auto& [id, peer] : peers_) {
    if (!peer.greeted && nowMs - peer.connectedAtMs >= static_cast<std::int64_t>(limits_.helloTimeoutMs)) {
      silent.push_back(id);
    }
  }
  for (PeerId id : silent) DropPeer(id, DisconnectReason::Timeout, nowMs);

  std::vector<std::string> touched;
  for (auto& [name, room] : rooms_) {
    std::vector<std::int32_t> expired;
    for (const ServerRoom::Member& m : room->Members()) {
      // A player inactive since 5000 ms in a room with a TTL of 60000 ms expires at the first tick
      // at or after 65000 ms.
      if (!m.IsActive() && nowMs - m.inactiveSinceMs >= static_cast<std::int64_t>(room->PlayerTtlMs())) {
        expired.push_back(m.actor);
      }
    }
    for (std::int32_t actor : expired) RemoveActor(*room, actor);
    if (!expired.empty()) touched.push_back(name);
  }
  // Rooms are deleted only after the walk over rooms_ is over. The names are copies, so they
  // outlive the rooms they belonged to.
  for (const std::string& name : touched) DeleteIfAbandoned(name);
}

std::string RoomService::StatsJson() const {
  const ServerCounters& c = counters_;
  // Doubled braces print as single ones. The arguments are matched to the fields by position
  // alone, so a new field needs its value at the same place in the list. HeldBack is asked
  // directly, as the copy in counters_ is only as recent as the last Tick.
  return fmt::format(
      R"({{"rooms":{},"peers":{},"messagesIn":{},"messagesOut":{},"bytesIn":{},"bytesOut":{},"peersDropped":{},)"
      R"("refused":{},"staleStreams":{},"roomsCreated":{},"unverified":{},"slowPeersDropped":{},)"
      R"("connectionsRefused":{},"halfOpenRefused":{},"halfOpenExpired":{},"logLinesHeldBack":{}}})",
      rooms_.size(), peers_.size(), c.messagesIn, c.messagesOut, c.bytesIn, c.bytesOut, c.peersDropped, c.refused,
      c.staleStreams, c.roomsCreated, c.unverified, c.slowPeersDropped, c.connectionsRefused, c.halfOpenRefused,
      c.halfOpenExpired, throttle_.HeldBack());
}

}  // namespace pickleball::rooms
