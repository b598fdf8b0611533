/*
 * Keeps the state of one room: who is in it, who is master, its objects, the calls buffered for
 * views and the last stream seen per view. It sends nothing itself; the caller asks it for peer
 * ids and snapshots and does the sending. Members are appended with rising actor numbers, an order
 * the master election relies on. Removing a member does not touch the master, so an election has
 * to follow. An object's buffered calls and stream state share its view id and go with it.
 */
#include "server/rooms/ServerRoom.h"

#include <algorithm>

namespace pickleball::rooms {

using namespace engine::rooms;

ServerRoom::ServerRoom(std::string name, TypedLobby lobby, const RoomOptions& options,
                       std::uint8_t effectiveMaxPlayers, std::uint64_t creationOrder)
    : name_(std::move(name)),
      lobby_(std::move(lobby)),
      options_(options),
      maxPlayers_(effectiveMaxPlayers),
      creationOrder_(creationOrder) {
  options_.maxPlayers = effectiveMaxPlayers;
  // A property holding std::monostate has no value and is not stored; erase already yields the
  // next iterator, so only kept entries step forward.
  for (auto it = options_.customProperties.begin(); it != options_.customProperties.end();) {
    it = std::holds_alternative<std::monostate>(it->second) ? options_.customProperties.erase(it) : std::next(it);
  }
}

int ServerRoom::ActiveCount() const {
  return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](const Member& m) { return m.IsActive(); }));
}

bool ServerRoom::HasActiveUser(const std::string& userId) const {
  return std::any_of(members_.begin(), members_.end(),
                     [&](const Member& m) { return m.IsActive() && m.userId == userId; });
}

// The rejoin token starts empty, and the returned reference holds only until members_ next
// changes.
ServerRoom::Member& ServerRoom::AddMember(PeerId peer, const std::string& userId) {
  members_.push_back(Member{nextActor_++, peer, userId, 0, {}});
  if (master_ == 0) master_ = members_.back().actor;
  // Never cleared again: once 4 of 4 have been active, IsFull counts inactive members too.
  if (ActiveCount() >= maxPlayers_) hasFilled_ = true;
  return members_.back();
}

// Equal times go to the lower actor number, since only a strictly earlier time replaces the
// choice.
std::optional<std::int32_t> ServerRoom::LongestInactive() const {
  const Member* longest = nullptr;
  for (const Member& m : members_) {
    if (!m.IsActive() && (!longest || m.inactiveSinceMs < longest->inactiveSinceMs)) longest = &m;
  }
  if (!longest) return std::nullopt;
  return longest->actor;
}

ServerRoom::Member* ServerRoom::FindMember(std::int32_t actor) {
  for (Member& m : members_) {
    if (m.actor == actor) return &m;
  }
  return nullptr;
}

ServerRoom::Member* ServerRoom::FindInactiveByToken(const std::string& token) {
  // Members start with an empty token, so an empty one must match nobody.
  if (token.empty()) return nullptr;
  for (Member& m : members_) {
    // Equal lengths are required because the loop below indexes both strings by token's size.
    if (m.IsActive() || m.rejoinToken.size() != token.size()) continue;
    unsigned char diff = 0;  // compared in full, whatever matches first
    for (std::size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(m.rejoinToken[i] ^ token[i]);
    if (diff == 0) return &m;
  }
  return nullptr;
}

std::vector<PeerId> ServerRoom::ActivePeers(std::optional<std::int32_t> except) const {
  std::vector<PeerId> peers;
  peers.reserve(members_.size());
  for (const Member& m : members_) {
    if (m.IsActive() && (!except || m.actor != *except)) peers.push_back(*m.peer);
  }
  return peers;
}

// Reuses the caller's vector and its capacity. Actor numbers start at 1, so an except of 0 leaves
// nobody out.
void ServerRoom::ActivePeersInto(std::vector<PeerId>& out, std::int32_t except) const {
  out.clear();
  for (const Member& m : members_) {
    if (m.IsActive() && m.actor != except) out.push_back(*m.peer);
  }
}

// Empty both for an unknown actor and for an inactive one.
std::optional<PeerId> ServerRoom::PeerOf(std::int32_t actor) const {
  for (const Member& m : members_) {
    if (m.actor == actor) return m.peer;
  }
  return std::nullopt;
}

void ServerRoom::RemoveMember(std::int32_t actor) {
  std::erase_if(members_, [&](const Member& m) { return m.actor == actor; });
}

// An active master stays, even when a lower actor returns. If master 1 and actor 2 are inactive
// and 3 is active, 3 is chosen. With nobody active master_ becomes 0 and the result is false; the
// next AddMember then takes the role.
bool ServerRoom::ElectMaster() {
  if (const Member* current = FindMember(master_); current != nullptr && current->IsActive()) return false;
  std::int32_t chosen = 0;
  for (const Member& m : members_) {
    if (m.IsActive()) {
      chosen = m.actor;
      break;
    }
  }
  if (chosen == master_) return false;
  master_ = chosen;
  return chosen != 0;
}

Properties ServerRoom::LobbyProperties() const {
  Properties listed;
  for (const std::string& key : options_.propertiesListedInLobby) {
    const auto it = options_.customProperties.find(key);
    if (it != options_.customProperties.end()) listed.emplace(key, it->second);
  }
  return listed;
}

ServerRoom::NetObject* ServerRoom::FindObject(std::uint32_t viewId) {
  for (NetObject& o : objects_) {
    if (o.viewId == viewId) return &o;
  }
  return nullptr;
}

void ServerRoom::RemoveObject(std::uint32_t viewId) {
  std::erase_if(objects_, [&](const NetObject& o) { return o.viewId == viewId; });
  DropBufferedCallsOf(viewId);
  // Otherwise a later object with the same view id would inherit the old sender and sequence.
  ForgetStream(viewId);
}

std::int32_t ServerRoom::ControllerOf(std::uint32_t viewId) {
  if (const NetObject* o = FindObject(viewId); o != nullptr && o->ownerActor != 0) {
    const Member* owner = FindMember(o->ownerActor);
    if (owner != nullptr && owner->IsActive()) return o->ownerActor;
  }
  return master_;
}

void ServerRoom::DropBufferedCallsOf(std::uint32_t viewId) {
  std::erase_if(buffered_, [&](const BufferedCall& c) {
    if (c.viewId != viewId) return false;
    // Keeps bufferedBytes_ equal to the sum of the sizes still in buffered_.
    bufferedBytes_ -= c.encodedEvent.size();
    return true;
  });
}

void ServerRoom::AddBufferedCall(std::uint32_t viewId, std::vector<std::uint8_t> encodedEvent) {
  // Counted before the move below empties the vector.
  bufferedBytes_ += encodedEvent.size();
  buffered_.push_back(BufferedCall{viewId, std::move(encodedEvent)});
}

RoomSnapshot ServerRoom::Snapshot() const {
  RoomSnapshot s;
  s.name = name_;
  s.lobby = lobby_;
  s.maxPlayers = maxPlayers_;
  s.isVisible = options_.isVisible;
  s.isOpen = options_.isOpen;
  s.customProperties = options_.customProperties;
  s.propertiesListedInLobby = options_.propertiesListedInLobby;
  s.playerTtlMs = options_.playerTtlMs;
  s.masterActor = master_;
  for (const Member& m : members_) s.players.push_back(PlayerEntry{m.actor, m.userId, !m.IsActive()});
  return s;
}

// Counts active players only: a two-player room that has filled and has one member away lists 1 of
// 2, though IsFull is true.
RoomListEntry ServerRoom::ListEntry() const {
  return RoomListEntry{name_, static_cast<std::uint8_t>(ActiveCount()), maxPlayers_, options_.isOpen, LobbyProperties()};
}

}  // namespace pickleball::rooms
