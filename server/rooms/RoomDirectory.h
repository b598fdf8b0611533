#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/net/rooms/Messages.h"
#include "server/rooms/ServerRoom.h"

namespace pickleball::rooms {

// What the lobbies show and what join-random searches, kept up to date as
// rooms change instead of being worked out per request: every room's list
// entry stays encoded, each lobby's room-list packet is put together from
// those entries only when the lobby changed, and the rooms open to
// join-random are indexed by lobby and by each lobby-listed property value.
class RoomDirectory {
 public:
  using Equality = std::pair<std::string, engine::rooms::Value>;

  explicit RoomDirectory(std::size_t maxPacketBytes) : maxPacketBytes_(maxPacketBytes) {}

  // After a room was created or changed anything it is listed or matched by
  // (members, activity, lobby-listed properties).
  void Update(ServerRoom& room);
  void Remove(const ServerRoom& room);

  // The lobby's RoomList packet, cut to the entries that fit one packet.
  // Re-assembled from the encoded entries when the lobby changed since the last call.
  const std::vector<std::uint8_t>& RefreshedListPacket(const engine::rooms::TypedLobby& lobby);

  // The lobby's rooms open to join-random (visible, open, not full, someone
  // active), narrowed by the smallest index among the equalities given.
  // Every room matching all the equalities is among them; the caller still
  // checks each one in full.
  std::vector<ServerRoom*> Candidates(const engine::rooms::TypedLobby& lobby,
                                      const std::vector<Equality>& equalities) const;

  // How a property value is indexed: values the lobby filter counts as equal
  // (an integer and the same number as a decimal) share a key.
  static std::string IndexKey(const std::string& property, const engine::rooms::Value& value);

 private:
  using LobbyKey = std::pair<std::string, engine::rooms::LobbyType>;
  struct Entry {
    LobbyKey lobby;
    std::vector<std::uint8_t> encoded;
    bool listed = false;
    bool open = false;
    std::vector<std::string> indexKeys;
  };
  struct Lobby {
    std::size_t rooms = 0;
    std::map<std::string, const Entry*> listed;  // by room name, the order of the list
    std::unordered_set<ServerRoom*> open;
    std::unordered_map<std::string, std::unordered_set<ServerRoom*>> index;
    std::vector<std::uint8_t> packet;
    bool stale = true;
  };

  static LobbyKey KeyOf(const engine::rooms::TypedLobby& lobby) { return {lobby.name, lobby.type}; }
  void Unindex(ServerRoom* room, Entry& entry, Lobby& lobby);
  std::vector<std::uint8_t> Assemble(const engine::rooms::TypedLobby& lobby, const Lobby* listing) const;

  std::size_t maxPacketBytes_;
  std::unordered_map<const ServerRoom*, Entry> entries_;
  std::map<LobbyKey, Lobby> lobbies_;
  std::vector<std::uint8_t> scratch_;  // the packet of a lobby that has no rooms
};

}  // namespace pickleball::rooms
