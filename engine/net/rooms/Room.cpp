/*
 * Keeps the client's copy of a room in step with the server: the constructor loads a full
 * snapshot, and the other methods apply single changes to it.
 */
#include "engine/net/rooms/Room.h"

namespace engine::rooms {

Room::Room(const RoomSnapshot& s, std::int32_t localActor)
    : name_(s.name),
      lobby_(s.lobby),
      maxPlayers_(s.maxPlayers),
      isOpen_(s.isOpen),
      isVisible_(s.isVisible),
      playerTtlMs_(s.playerTtlMs),
      customProperties_(s.customProperties),
      lobbyProperties_(s.propertiesListedInLobby),
      masterActor_(s.masterActor),
      localActor_(localActor) {
  // Runs after the initialisers because AddPlayer reads localActor_ to set isLocal.
  for (const PlayerEntry& p : s.players) AddPlayer(p);
}

int Room::PlayerCount() const {
  int count = 0;
  for (const auto& [actor, player] : players_) count += player.isInactive ? 0 : 1;
  return count;
}

const Player* Room::FindPlayer(std::int32_t actorNumber) const {
  const auto it = players_.find(actorNumber);
  return it == players_.end() ? nullptr : &it->second;
}

void Room::ApplyPropertyChanges(const Properties& changed) {
  for (const auto& [key, value] : changed) {
    // An empty value means delete: changes of a=5 and b=empty set a and remove b; keys not named
    // stay.
    if (std::holds_alternative<std::monostate>(value)) {
      customProperties_.erase(key);
    } else {
      customProperties_[key] = value;
    }
  }
}

void Room::AddPlayer(const PlayerEntry& entry) {
  players_[entry.actorNumber] = Player{entry.actorNumber, entry.userId, entry.isInactive, entry.actorNumber == localActor_};
}

// An inactive player keeps its entry, while a final leave erases it. Unknown actors are ignored
// either way.
void Room::MarkLeft(std::int32_t actorNumber, bool inactive) {
  if (inactive) {
    const auto it = players_.find(actorNumber);
    if (it != players_.end()) it->second.isInactive = true;
  } else {
    players_.erase(actorNumber);
  }
}

}  // namespace engine::rooms
