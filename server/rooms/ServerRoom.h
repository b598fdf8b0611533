#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/rooms/Messages.h"
#include "server/rooms/Transport.h"

namespace pickleball::rooms {

// One room as the server keeps it.
class ServerRoom {
 public:
  // A player's slot, which can outlive its connection: without a peer, the actor number, user id
  // and token remain for FindInactiveByToken to match.
  struct Member {
    std::int32_t actor = 0;
    std::optional<PeerId> peer;  // none while inactive
    std::string userId;
    std::int64_t inactiveSinceMs = 0;
    std::string rejoinToken;
    bool IsActive() const { return peer.has_value(); }
  };
  struct NetObject {
    std::uint32_t viewId = 0;
    std::string prefabPath;
    engine::rooms::Vec3 position;
    engine::rooms::Quat rotation;
    std::int32_t ownerActor = 0;  // 0: the room's
    std::int32_t creatorActor = 0;
  };
  // The event is kept encoded, and its encoded size is what BufferedBytes counts.
  struct BufferedCall {
    std::uint32_t viewId = 0;
    std::vector<std::uint8_t> encodedEvent;
  };
  // A new state has sender 0, a number no actor gets, so it matches no real sender.
  struct StreamState {
    std::int32_t lastSender = 0;
    std::uint32_t lastSequence = 0;
  };

  ServerRoom(std::string name, engine::rooms::TypedLobby lobby, const engine::rooms::RoomOptions& options,
             std::uint8_t effectiveMaxPlayers, std::uint64_t creationOrder);

  const std::string& Name() const { return name_; }
  const engine::rooms::TypedLobby& Lobby() const { return lobby_; }
  std::uint64_t CreationOrder() const { return creationOrder_; }
  bool IsOpen() const { return options_.isOpen; }
  bool IsVisible() const { return options_.isVisible; }
  void SetFlags(bool isOpen, bool isVisible) { options_.isOpen = isOpen, options_.isVisible = isVisible; }
  std::uint8_t MaxPlayers() const { return maxPlayers_; }
  std::uint32_t PlayerTtlMs() const { return options_.playerTtlMs; }
  std::int32_t MasterActor() const { return master_; }

  int ActiveCount() const;
  // Active and inactive: an inactive player keeps its slot while listed.
  int Occupancy() const { return static_cast<int>(members_.size()); }
  // Once the room has been full, an inactive player's slot is kept for it; before, the room
  // is still filling up for a match that has not begun, and a newcomer takes the slot.
  bool IsFull() const { return (hasFilled_ ? Occupancy() : ActiveCount()) >= maxPlayers_; }
  bool HasFilled() const { return hasFilled_; }
  // The inactive player who has been away longest, if any.
  std::optional<std::int32_t> LongestInactive() const;
  bool HasActiveUser(const std::string& userId) const;

  Member& AddMember(PeerId peer, const std::string& userId);
  Member* FindMember(std::int32_t actor);
  Member* FindInactiveByToken(const std::string& token);
  const std::vector<Member>& Members() const { return members_; }
  std::vector<PeerId> ActivePeers(std::optional<std::int32_t> except = std::nullopt) const;
  void ActivePeersInto(std::vector<PeerId>& out, std::int32_t except) const;
  std::optional<PeerId> PeerOf(std::int32_t actor) const;
  void RemoveMember(std::int32_t actor);
  // Chooses the active player with the lowest actor number; true when the master changed.
  bool ElectMaster();

  const engine::rooms::Properties& CustomProperties() const { return options_.customProperties; }
  // Edits made here skip the constructor's removal of unset values, so the caller has to erase
  // those itself.
  engine::rooms::Properties& MutableCustomProperties() { return options_.customProperties; }
  engine::rooms::Properties LobbyProperties() const;

  // Objects in creation order.
  std::vector<NetObject>& Objects() { return objects_; }
  NetObject* FindObject(std::uint32_t viewId);
  void RemoveObject(std::uint32_t viewId);
  // Who may stream and call as a view: its owner while active, else the master.
  // Scene views and room objects answer to the master.
  std::int32_t ControllerOf(std::uint32_t viewId);

  const std::vector<BufferedCall>& BufferedCalls() const { return buffered_; }
  std::size_t BufferedBytes() const { return bufferedBytes_; }
  void AddBufferedCall(std::uint32_t viewId, std::vector<std::uint8_t> encodedEvent);
  void DropBufferedCallsOf(std::uint32_t viewId);
  // Creates the state on first use, so asking about an unknown view id adds an entry that stays
  // until ForgetStream.
  StreamState& StreamStateOf(std::uint32_t viewId) { return streams_[viewId]; }
  void ForgetStream(std::uint32_t viewId) { streams_.erase(viewId); }

  engine::rooms::RoomSnapshot Snapshot() const;
  engine::rooms::RoomListEntry ListEntry() const;

 private:
  std::string name_;
  engine::rooms::TypedLobby lobby_;
  engine::rooms::RoomOptions options_;
  std::uint8_t maxPlayers_;
  std::uint64_t creationOrder_;
  std::int32_t nextActor_ = 1;
  std::int32_t master_ = 0;
  std::vector<Member> members_;  // ascending actor numbers
  bool hasFilled_ = false;
  std::vector<NetObject> objects_;
  std::vector<BufferedCall> buffered_;
  // Sum of the encodedEvent sizes in buffered_; the two must change together.
  std::size_t bufferedBytes_ = 0;
  std::unordered_map<std::uint32_t, StreamState> streams_;
};

}  // namespace pickleball::rooms
