// What one room-list request costs the server with 1,025 open rooms in the
// lobby: the service's answer (a copy of the lobby's packet, assembled again
// only after a change) against encoding the whole list afresh, as every
// request did before the list was kept; and a join-random whose filter
// matches nothing, answered through the matchmaking index.
#include <benchmark/benchmark.h>

#include "engine/net/rooms/MessageCodec.h"
#include "server/rooms/RoomService.h"

namespace {

using namespace engine::rooms;
using namespace pickleball::rooms;

class CountingTransport : public Transport {
 public:
  void Send(PeerId, std::span<const std::uint8_t> bytes, bool) override { sentBytes += bytes.size(); }
  void Drop(PeerId, DisconnectReason) override {}
  std::size_t sentBytes = 0;
};

constexpr int kRooms = 1025;
const TypedLobby kLobby{"random", LobbyType::SqlFilter};

struct Lobby {
  CountingTransport transport;
  RoomService service;
  Lobby() : service(transport, Limits(), [](LogLevel, std::string_view) {}) {
    for (PeerId p = 1; p <= kRooms + 1; ++p) {
      service.OnConnect(p, 0);
      service.OnPacket(p, Encode(HelloMsg{"user-" + std::to_string(p), ""}), 0);
    }
    for (PeerId p = 1; p <= kRooms; ++p) {
      RoomOptions options;
      options.maxPlayers = 4;
      options.customProperties = {{"GameType", std::int64_t{1}}, {"Type", std::int64_t{0}}, {"RoomName", std::string("random")}};
      options.propertiesListedInLobby = {"GameType", "Type", "RoomName"};
      service.OnPacket(p, Encode(CreateRoomMsg{"", options, kLobby, false}), 0);
    }
  }
  static ServerLimits Limits() {
    ServerLimits limits;
    limits.maxMessagesPerSecond = 1'000'000'000;
    return limits;
  }
};

void ListRequest(benchmark::State& state) {
  Lobby lobby;
  const std::vector<std::uint8_t> request = Encode(ListRoomsMsg{kLobby});
  for (auto _ : state) lobby.service.OnPacket(kRooms + 1, request, 0);
  state.counters["bytes/reply"] = static_cast<double>(lobby.transport.sentBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(ListRequest);

void ListEncodedAfresh(benchmark::State& state) {
  RoomListMsg list{kLobby, {}};
  for (int i = 0; i < kRooms && list.rooms.size() < 200; ++i) {
    list.rooms.push_back(RoomListEntry{"room-" + std::to_string(i), 1, 4, true,
                                       {{"GameType", std::int64_t{1}}, {"Type", std::int64_t{0}}, {"RoomName", std::string("random")}}});
  }
  // Every request built the entries of every room, encoded them and halved the list until it fit.
  for (auto _ : state) {
    RoomListMsg copy = list;
    for (int i = static_cast<int>(copy.rooms.size()); i < kRooms; ++i) copy.rooms.push_back(copy.rooms.front());
    std::vector<std::uint8_t> bytes = Encode(copy);
    while (bytes.size() > 16 * 1024 && !copy.rooms.empty()) {
      copy.rooms.resize(copy.rooms.size() / 2);
      bytes = Encode(copy);
    }
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(ListEncodedAfresh);

void JoinRandomMatchingNothing(benchmark::State& state) {
  Lobby lobby;
  JoinRandomRoomMsg m;
  m.lobby = kLobby;
  m.useCurrentLobby = false;
  m.lobbyFilter = "GameType = 7 AND Type = 0";
  const std::vector<std::uint8_t> request = Encode(m);
  for (auto _ : state) lobby.service.OnPacket(kRooms + 1, request, 0);
}
BENCHMARK(JoinRandomMatchingNothing);

}  // namespace
