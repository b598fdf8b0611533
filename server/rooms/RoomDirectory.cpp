/*
 * Keeps for each lobby the rooms to list, the rooms open to join, an index from property values to
 * open rooms, and an encoded list packet. Update withdraws a room through Unindex and files it
 * again from its current state, so it must follow every change that matters here. Rooms are keyed
 * by address, so Remove must come before a room is destroyed. RefreshedListPacket rebuilds a
 * packet only when it is stale, and Candidates narrows a search through the index.
 */
#include "server/rooms/RoomDirectory.h"

#include <fmt/format.h>

#include "engine/net/rooms/MessageCodec.h"
#include "engine/net/rooms/WireLimits.h"

namespace pickleball::rooms {

using namespace engine::rooms;

// Numbers are formatted as doubles, so integer 3 and float 3.0 share a key, just as LobbyFilter
// treats them as equal. The zero byte keeps the property name apart from the value.
std::string RoomDirectory::IndexKey(const std::string& property, const Value& value) {
  std::string key = property;
  key += '\0';
  if (const auto* i = std::get_if<std::int64_t>(&value)) return key + fmt::format("n{}", static_cast<double>(*i));
  if (const auto* f = std::get_if<float>(&value)) return key + fmt::format("n{}", static_cast<double>(*f));
  WireWriter w;
  w.Val(value);
  key += 'v';
  key.append(w.Bytes().begin(), w.Bytes().end());
  return key;
}

void RoomDirectory::Unindex(ServerRoom* room, Entry& entry, Lobby& lobby) {
  if (entry.listed) lobby.listed.erase(room->Name());
  if (entry.open) lobby.open.erase(room);
  // Goes by the keys saved when the room was filed, as its properties may have changed since.
  for (const std::string& key : entry.indexKeys) {
    const auto it = lobby.index.find(key);
    if (it == lobby.index.end()) continue;
    it->second.erase(room);
    if (it->second.empty()) lobby.index.erase(it);
  }
  entry.indexKeys.clear();
  if (entry.listed) lobby.stale = true;
  entry.listed = entry.open = false;
}

void RoomDirectory::Update(ServerRoom& room) {
  auto [it, added] = entries_.try_emplace(&room);
  Entry& entry = it->second;
  if (added) {
    // The lobby is read at the first Update and kept until Remove.
    entry.lobby = KeyOf(room.Lobby());
    ++lobbies_[entry.lobby].rooms;
  }
  Lobby& lobby = lobbies_[entry.lobby];
  // Must run before the flags below are overwritten, since it uses the old ones to know what to
  // withdraw.
  Unindex(&room, entry, lobby);

  WireWriter w;
  RoomListEntry listEntry = room.ListEntry();
  w(listEntry);
  entry.encoded = w.Take();
  entry.listed = room.IsVisible() && room.ActiveCount() > 0;
  entry.open = entry.listed && room.IsOpen() && !room.IsFull();
  if (entry.listed) {
    lobby.listed.emplace(room.Name(), &entry);
    lobby.stale = true;
  }
  if (entry.open) {
    lobby.open.insert(&room);
    for (const auto& [property, value] : listEntry.lobbyProperties) {
      entry.indexKeys.push_back(IndexKey(property, value));
      lobby.index[entry.indexKeys.back()].insert(&room);
    }
  }
}

void RoomDirectory::Remove(const ServerRoom& room) {
  const auto it = entries_.find(&room);
  if (it == entries_.end()) return;
  const auto lobbyIt = lobbies_.find(it->second.lobby);
  // The listing points into the entry, so it is withdrawn before the entry is erased.
  Unindex(const_cast<ServerRoom*>(&room), it->second, lobbyIt->second);
  entries_.erase(it);
  if (--lobbyIt->second.rooms == 0) lobbies_.erase(lobbyIt);
}

std::vector<std::uint8_t> RoomDirectory::Assemble(const TypedLobby& lobby, const Lobby* listing) const {
  WireWriter head;
  head.U8(kProtocolVersion);
  head.U8(static_cast<std::uint8_t>(MessageType::RoomList));
  TypedLobby copy = lobby;
  head(copy);
  // The count goes before the entries, so first find how many fit.
  std::size_t count = 0, entryBytes = 0;
  // With a 10-byte head, 40-byte entries and a limit of 100, the second entry reaches 92 and fits,
  // the third would reach 132, and the count is 2. A null listing gives a count of zero.
  if (listing != nullptr) {
    for (const auto& [name, entry] : listing->listed) {
      if (count == kMaxListEntries) break;
      // A count below 2^14 takes at most two bytes.
      if (head.Bytes().size() + 2 + entryBytes + entry->encoded.size() > maxPacketBytes_) break;
      entryBytes += entry->encoded.size();
      ++count;
    }
  }
  WireWriter w;
  w.Raw(head.Bytes());
  w.VarU(count);
  if (listing != nullptr) {
    std::size_t written = 0;
    for (const auto& [name, entry] : listing->listed) {
      if (written++ == count) break;
      w.Raw(entry->encoded);
    }
  }
  return w.Take();
}

const std::vector<std::uint8_t>& RoomDirectory::RefreshedListPacket(const TypedLobby& lobby) {
  const auto it = lobbies_.find(KeyOf(lobby));
  if (it == lobbies_.end()) {
    // The next call for a lobby without rooms overwrites this buffer, so the returned reference is
    // short-lived.
    scratch_ = Assemble(lobby, nullptr);
    return scratch_;
  }
  Lobby& listing = it->second;
  if (listing.stale) {
    listing.packet = Assemble(lobby, &listing);
    listing.stale = false;
  }
  return listing.packet;
}

// Returns the smallest set that covers the search, not the exact matches: with 50 open rooms, 12
// for one equality and 4 for another, it gives the 4, untested against the first.
std::vector<ServerRoom*> RoomDirectory::Candidates(const TypedLobby& lobby, const std::vector<Equality>& equalities) const {
  const auto it = lobbies_.find(KeyOf(lobby));
  if (it == lobbies_.end()) return {};
  const Lobby& listing = it->second;
  const std::unordered_set<ServerRoom*>* smallest = &listing.open;
  for (const auto& [property, value] : equalities) {
    const auto found = listing.index.find(IndexKey(property, value));
    // No open room has this value, so none can satisfy all the equalities.
    if (found == listing.index.end()) return {};
    if (found->second.size() < smallest->size()) smallest = &found->second;
  }
  return {smallest->begin(), smallest->end()};
}

}  // namespace pickleball::rooms
