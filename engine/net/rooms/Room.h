/*
 * Holds a client's picture of one room: its settings, custom properties, master client and
 * members. It is built from the snapshot that comes with a join, and RoomClient then passes later
 * server events to its mutators. References and pointers it returns point into the Room object,
 * which RoomClient replaces on a join and drops on leaving, so they shouldn't be kept.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/net/rooms/Messages.h"
#include "engine/net/rooms/Player.h"
#include "engine/net/rooms/Value.h"

namespace engine::rooms {

// The room the client is in, kept up to date by the server's events.
class Room {
 public:
  explicit Room(const RoomSnapshot& snapshot, std::int32_t localActor);

  const std::string& Name() const { return name_; }
  const TypedLobby& Lobby() const { return lobby_; }
  std::uint8_t MaxPlayers() const { return maxPlayers_; }
  bool IsOpen() const { return isOpen_; }
  bool IsVisible() const { return isVisible_; }
  std::uint32_t PlayerTtlMs() const { return playerTtlMs_; }
  const Properties& CustomProperties() const { return customProperties_; }
  const std::vector<std::string>& PropertiesListedInLobby() const { return lobbyProperties_; }
  std::int32_t MasterClientActor() const { return masterActor_; }

  // Active players only; inactive ones stay listed in Players().
  int PlayerCount() const;
  const std::map<std::int32_t, Player>& Players() const { return players_; }
  const Player* FindPlayer(std::int32_t actorNumber) const;

  void ApplyPropertyChanges(const Properties& changed);
  void AddPlayer(const PlayerEntry& entry);
  void MarkLeft(std::int32_t actorNumber, bool inactive);
  // Stores the number without looking for it in players_; RoomClient looks the player up
  // afterwards and skips its callback if there is none.
  void SetMaster(std::int32_t actorNumber) { masterActor_ = actorNumber; }
  void SetFlags(bool isOpen, bool isVisible) { isOpen_ = isOpen, isVisible_ = isVisible; }

 private:
  std::string name_;
  TypedLobby lobby_;
  std::uint8_t maxPlayers_ = 0;
  bool isOpen_ = true;
  bool isVisible_ = true;
  std::uint32_t playerTtlMs_ = 0;
  Properties customProperties_;
  std::vector<std::string> lobbyProperties_;
  std::int32_t masterActor_ = 0;
  std::int32_t localActor_ = 0;
  // Keyed by actor number, so iteration runs from the lowest number up.
  std::map<std::int32_t, Player> players_;
};

}  // namespace engine::rooms
