// The room logic driven directly, with a transport that records what it sends.
#include "server/rooms/RoomService.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/net/rooms/MessageCodec.h"

namespace pickleball::rooms {
namespace {

using namespace engine::rooms;

// Keeps a copy of every packet the service sends, filed by peer, so a test can read the answers
// without sockets or waiting. Nothing empties the log between steps: a message from an earlier
// step is still found later unless a newer one of the same type follows it.
class RecordingTransport : public Transport {
 public:
  // The span is only a view of the sender's bytes, so they are copied to outlive the call. The
  // unnamed flag plays no part in what is recorded.
  void Send(PeerId peer, std::span<const std::uint8_t> bytes, bool) override {
    sent[peer].emplace_back(bytes.begin(), bytes.end());
  }
  // Does nothing, so a test that wants a peer gone calls OnDisconnect itself.
  void Drop(PeerId, DisconnectReason) override {}

  // Walks the peer's log from newest to oldest and returns the first message that decodes as Msg,
  // passing over the other types. It gives nullopt both for a peer that was sent nothing and for
  // one that never got this type.
  template <class Msg>
  std::optional<Msg> Last(PeerId peer) const {
    // find rather than operator[], which would insert an empty log and cannot be used in a const
    // method.
    const auto it = sent.find(peer);
    if (it == sent.end()) return std::nullopt;
    for (auto m = it->second.rbegin(); m != it->second.rend(); ++m) {
      if (auto decoded = Decode<Msg>(*m)) return decoded;
    }
    return std::nullopt;
  }
  std::map<PeerId, std::vector<std::vector<std::uint8_t>>> sent;
};

// Drives a RoomService by calling it directly with a time of the test's choosing. The answers are
// read from the transport straight after each call, so the tests rely on the service replying
// before OnPacket returns.
class Service : public ::testing::Test {
 protected:
  Service() : service(transport, Limits(), [this](LogLevel, std::string_view text) { lines.emplace_back(text); }) {}

  static ServerLimits Limits() {
    ServerLimits limits;
    limits.maxMessagesPerSecond = 100000;  // a flood from one peer, without costing it its connection
    return limits;
  }

  // Brings a peer to the point where it may send room requests: first the connection, then its
  // hello. Each peer in these tests passes through here before it asks for anything.
  void Greet(PeerId peer, const std::string& userId) {
    service.OnConnect(peer, now);
    service.OnPacket(peer, Encode(HelloMsg{userId, ""}), now);
  }
  // Creates a room for two in the "quick" lobby with all its properties listed there. One more
  // player fills it, which the matchmaking test counts on.
  void Create(PeerId peer, const std::string& room, Properties listed) {
    RoomOptions options;
    options.maxPlayers = 2;
    // The keys are copied before the next statement moves the map away; after the move there might
    // be none left to read.
    for (const auto& [key, value] : listed) options.propertiesListedInLobby.push_back(key);
    options.customProperties = std::move(listed);
    service.OnPacket(peer, Encode(CreateRoomMsg{room, options, TypedLobby{"quick", LobbyType::SqlFilter}, false}), now);
  }
  std::vector<RoomListEntry> List(PeerId peer) {
    service.OnPacket(peer, Encode(ListRoomsMsg{TypedLobby{"quick", LobbyType::SqlFilter}}), now);
    const auto list = transport.Last<RoomListMsg>(peer);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void. The empty list below lets the caller's own size check fail instead of reading
    // a missing reply.
    EXPECT_TRUE(list.has_value());
    return list ? list->rooms : std::vector<RoomListEntry>{};
  }

  // The transport and the lines are declared before the service so that they exist when its
  // constructor receives them, and are destroyed after it.
  RecordingTransport transport;
  std::vector<std::string> lines;
  RoomService service;
  // The clock stands still unless a test passes a later value, so expected times are exact.
  std::int64_t now = 1000;
};

TEST_F(Service, TheRoomListFollowsEveryChangeOfItsRooms) {
  // Peer 9 joins no room; it only asks for the list.
  Greet(1, "a"), Greet(2, "b"), Greet(3, "c"), Greet(9, "watcher");
  Create(1, "r1", {{"GameType", std::int64_t{0}}});
  Create(2, "r2", {{"GameType", std::int64_t{1}}});
  std::vector<RoomListEntry> list = List(9);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "r1");
  EXPECT_EQ(list[1].playerCount, 1);

  // Both changes happen at the same `now` as the first listing, so a list refreshed only by the
  // passing of time would fail here. Room r2 goes from one player to two, and r1's GameType from 0
  // to 5.
  service.OnPacket(3, Encode(JoinRoomMsg{"r2"}), now);
  service.OnPacket(1, Encode(SetRoomPropertiesMsg{{{"GameType", std::int64_t{5}}}}), now);
  list = List(9);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(AsInt(list[0].lobbyProperties.at("GameType")), 5) << "a listed property changed";
  EXPECT_EQ(list[1].playerCount, 2) << "a player joined";

  // Peer 1 was alone in r1, so its leaving empties the room.
  service.OnPacket(1, Encode(LeaveRoomMsg{false}), now);
  list = List(9);
  ASSERT_EQ(list.size(), 1u) << "an abandoned room leaves the list";
  EXPECT_EQ(list[0].name, "r2");
}

TEST_F(Service, JoinRandomFindsRoomsByTheFiltersEqualitiesAsTheFilterReadsThem) {
  Greet(1, "a"), Greet(2, "b"), Greet(3, "c"), Greet(4, "d");
  Create(1, "singles", {{"GameType", std::int64_t{0}}});
  Create(2, "doubles", {{"GameType", std::int64_t{1}}});
  auto joinRandom = [&](PeerId peer, const std::string& filter) {
    JoinRandomRoomMsg m;
    // The request names its lobby itself, since these peers have not entered one.
    m.lobby = TypedLobby{"quick", LobbyType::SqlFilter};
    m.useCurrentLobby = false;
    m.lobbyFilter = filter;
    service.OnPacket(peer, Encode(m), now);
  };
  // The rooms list 0 and 1, so 7 matches neither. Peer 3 stays outside and can ask again.
  joinRandom(3, "GameType = 7");
  const auto failed = transport.Last<OperationFailedMsg>(3);
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->code, ReturnCode::NoMatchFound);
  joinRandom(3, "GameType = 1.0");  // a decimal equal to the listed integer
  const auto joined = transport.Last<JoinedRoomMsg>(3);
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(joined->room.name, "doubles");
  // The filter still matches "doubles", but peers 2 and 3 now fill both of its places. Peer 4 has
  // had no earlier failure, so the one read here belongs to this request.
  joinRandom(4, "GameType = 1");
  const auto full = transport.Last<OperationFailedMsg>(4);
  ASSERT_TRUE(full.has_value()) << "a full room is no candidate";
  EXPECT_EQ(full->code, ReturnCode::NoMatchFound);
}

TEST_F(Service, RefusalsWriteAFewLinesAndCountTheRest) {
  Greet(1, "a");
  Create(1, "r1", {});
  // Drops whatever connecting and creating wrote, so that only refusals are counted.
  lines.clear();
  constexpr int kRefused = 1000;
  // Four messages share each millisecond: the last has i = 999 and comes at now + 249, so the
  // whole flood falls within a quarter of a second.
  for (int i = 0; i < kRefused; ++i) {
    // A view id in another actor's range, refused every time.
    service.OnPacket(1, Encode(InstantiateMsg{9 * kViewsPerActor + 1, "Ball", {}, {}, false}), now + i / 4);
  }
  EXPECT_LE(lines.size(), 5u);
  // The tick comes a full second after the first refusal and brings out the summary line. With
  // 1000 refusals it must speak of 995 more, so exactly five were written one by one, although the
  // bound above would accept fewer.
  service.Tick(now + 1000);
  EXPECT_EQ(service.Counters().refused, static_cast<std::uint64_t>(kRefused)) << "the counter misses none";
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(std::to_string(kRefused - 5) + " more refused message lines"), std::string::npos)
      << lines.back();
}

TEST_F(Service, OutsideTextCannotForgeALogLine) {
  Greet(1, "a");
  Create(1, "r1", {});
  lines.clear();
  // The refused prefab name holds a line break followed by text shaped like a log entry. If the
  // break were written as it came, one refusal would read as two lines.
  service.OnPacket(1, Encode(InstantiateMsg{9 * kViewsPerActor + 1, "Ball\n2026-01-01T00:00:00Z info forged", {}, {}, false}),
                   now);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
}

TEST_F(Service, AnswersTheTimeAndStampsWhatItRelaysWithIt) {
  constexpr std::uint32_t kSceneView = 7;
  Greet(1, "a"), Greet(2, "b");
  // The time handed to OnPacket is the server's clock here, so 1500 must come back in the reply. A
  // negative client stamp shows that the server only echoes it.
  service.OnPacket(2, Encode(TimeRequestMsg{-123}), 1500);
  const auto reply = transport.Last<TimeReplyMsg>(2);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->clientTimeUs, -123) << "the client's stamp comes back untouched";
  EXPECT_EQ(reply->serverTimeMs, 1500);

  Create(1, "r1", {});
  // The call is made at 2500 and peer 2 joins at 4000; the stamp must be kept with the call for
  // the latecomer to see 2500.
  service.OnPacket(1, Encode(RpcMsg{kSceneView, RpcTarget::AllBuffered, true, "Kept", {}}), 2500);
  service.OnPacket(2, Encode(JoinRoomMsg{"r1"}), 4000);
  const auto kept = transport.Last<RpcEventMsg>(2);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->serverTimeMs, 2500) << "a kept call tells when it was made, not when it was handed to a latecomer";

  service.OnPacket(1, Encode(RpcMsg{kSceneView, RpcTarget::Others, false, "Ping", {}}), 5000);
  const auto call = transport.Last<RpcEventMsg>(2);
  ASSERT_TRUE(call.has_value());
  // The kept call is still in peer 2's log, so without the name check it could pass for this one.
  EXPECT_EQ(call->method, "Ping");
  EXPECT_EQ(call->serverTimeMs, 5000);

  service.OnPacket(1, Encode(StreamMsg{kSceneView, 1, {Vec3{1, 2, 3}, true}}), 6000);
  const auto record = transport.Last<StreamEventMsg>(2);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->serverTimeMs, 6000);
  EXPECT_EQ(record->values, (Values{Vec3{1, 2, 3}, true})) << "the values behind the stamp, as they came";
}

// A finished match's room: the master closes and hides it, and from then on nobody is sent
// into it, by matchmaking or by name, while its players are still there.
TEST_F(Service, AClosedRoomTakesNobodyInAndOnlyTheMasterClosesIt) {
  Greet(1, "master"), Greet(2, "member"), Greet(3, "newcomer"), Greet(9, "watcher");
  RoomOptions options;
  // Two members in a room for three leave a place free, so no refusal below can come from the room
  // being full.
  options.maxPlayers = 3;
  options.customProperties = {{"GameType", std::int64_t{0}}};
  options.propertiesListedInLobby = {"GameType"};
  const TypedLobby lobby{"quick", LobbyType::SqlFilter};
  service.OnPacket(1, Encode(CreateRoomMsg{"played", options, lobby, false}), now);
  service.OnPacket(2, Encode(JoinRoomMsg{"played"}), now);

  service.OnPacket(2, Encode(SetRoomFlagsMsg{false, false}), now);
  const auto refused = transport.Last<OperationFailedMsg>(2);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->operation, Operation::SetRoomFlags);
  EXPECT_EQ(refused->code, ReturnCode::NotMasterClient);
  ASSERT_EQ(List(9).size(), 1u) << "a member who is not the master changes nothing";

  // The same message that was refused from peer 2 now comes from the creator, who is the master.
  // Both members are told, the sender included.
  service.OnPacket(1, Encode(SetRoomFlagsMsg{false, false}), now);
  for (PeerId member : {1, 2}) {
    const auto told = transport.Last<RoomFlagsChangedMsg>(member);
    ASSERT_TRUE(told.has_value()) << "member " << member;
    EXPECT_FALSE(told->isOpen);
    EXPECT_FALSE(told->isVisible);
    EXPECT_EQ(told->byActor, 1);
  }
  EXPECT_TRUE(List(9).empty()) << "a hidden room is not listed";

  // The closed room would fit this request: GameType is 0 and a place is free. Only its flags keep
  // the newcomer out, and createIfNoMatch turns the miss into a new room.
  JoinRandomRoomMsg random;
  random.lobby = lobby;
  random.useCurrentLobby = false;
  random.expectedCustomProperties = {{"GameType", std::int64_t{0}}};
  random.createIfNoMatch = true;
  random.options = options;
  service.OnPacket(3, Encode(random), now);
  const auto fresh = transport.Last<JoinedRoomMsg>(3);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_NE(fresh->room.name, "played") << "matchmaking made a new room";
  EXPECT_TRUE(fresh->created);

  // The newcomer leaves its new room first, so that the join by name is judged by the state of
  // "played" and not by where the peer already is.
  service.OnPacket(3, Encode(LeaveRoomMsg{false}), now);
  service.OnPacket(3, Encode(JoinRoomMsg{"played"}), now);
  const auto byName = transport.Last<OperationFailedMsg>(3);
  ASSERT_TRUE(byName.has_value());
  EXPECT_EQ(byName->code, ReturnCode::RoomClosed);

  // A peer in no room gets NotInRoom, not the NotMasterClient that a plain member got.
  service.OnPacket(9, Encode(SetRoomFlagsMsg{true, true}), now);
  const auto outside = transport.Last<OperationFailedMsg>(9);
  ASSERT_TRUE(outside.has_value());
  EXPECT_EQ(outside->code, ReturnCode::NotInRoom);
}

// A player who drops out keeps its place in a room that has been full (its match has begun)
// for its time to live; in a room still filling up the next player takes the place.
class DroppedPlayersPlace : public Service {
 protected:
  // Makes `room` for `maxPlayers`, puts the users in (peers 1, 2, ...), and drops peer 2.
  std::int32_t FillAndDropTheSecond(const std::string& room, std::uint8_t maxPlayers, int members) {
    RoomOptions options;
    options.maxPlayers = maxPlayers;
    // Twenty seconds outlast the latest step of these tests, now + 2000, so a place that is lost
    // was not lost to the time limit.
    options.playerTtlMs = 20000;
    // Peer 1 must come first, since the others join the room it creates. At least two members are
    // needed, as peer 2 is the one dropped.
    for (int i = 1; i <= members; ++i) {
      Greet(i, "user" + std::to_string(i));
      if (i == 1) service.OnPacket(1, Encode(CreateRoomMsg{room, options, TypedLobby{}, false}), now);
      else service.OnPacket(i, Encode(JoinRoomMsg{room}), now);
    }
    const auto joined = transport.Last<JoinedRoomMsg>(2);
    EXPECT_TRUE(joined.has_value());
    token = joined ? joined->rejoinToken : "";
    service.OnDisconnect(2, now);
    const auto left = transport.Last<PlayerLeftMsg>(1);
    EXPECT_TRUE(left && left->becameInactive);
    // Returns the dropped player's actor number, or 0 if it never got in.
    return joined ? joined->localActor : 0;
  }
  // Gives the newest refusal the peer was sent, or nullopt if there was none. Old refusals stay in
  // the log, so the answer is clearest for a peer that has made one request.
  std::optional<ReturnCode> Refusal(PeerId peer) const {
    const auto failed = transport.Last<OperationFailedMsg>(peer);
    return failed ? std::optional(failed->code) : std::nullopt;
  }
  std::string token;
};

TEST_F(DroppedPlayersPlace, IsKeptInARoomThatHasBeenFull) {
  FillAndDropTheSecond("full", 2, 2);
  Greet(7, "newcomer");
  // Only one player is active in this room for two, yet the newcomer is refused: the dropped
  // player's place counts as taken.
  service.OnPacket(7, Encode(JoinRoomMsg{"full"}), now + 1000);
  EXPECT_EQ(Refusal(7), ReturnCode::RoomFull);
  // The player returns through a new connection, peer 8, so its place hangs on the user id and the
  // token, not on the old peer.
  Greet(8, "user2");
  service.OnPacket(8, Encode(RejoinRoomMsg{"full", token}), now + 2000);
  EXPECT_TRUE(transport.Last<JoinedRoomMsg>(8).has_value()) << "the dropped player comes back to its place";
}

TEST_F(DroppedPlayersPlace, GoesToTheNextPlayerWhileTheRoomIsStillFilling) {
  const std::int32_t dropped = FillAndDropTheSecond("filling", 3, 2);
  Greet(3, "user3");
  service.OnPacket(3, Encode(JoinRoomMsg{"filling"}), now + 500);
  ASSERT_TRUE(transport.Last<JoinedRoomMsg>(3).has_value()) << "a free slot is free";
  // Two active players and the dropped one: every slot is taken, the room has not been full.
  Greet(7, "newcomer");
  // The room holds user1 and user3 active and user2 inactive, three places of three, but never had
  // three active players at once. The newcomer therefore takes user2's place.
  service.OnPacket(7, Encode(JoinRoomMsg{"filling"}), now + 1000);
  ASSERT_TRUE(transport.Last<JoinedRoomMsg>(7).has_value()) << Refusal(7).has_value();
  // Peer 1 hears of the same actor a second time: first as inactive when it dropped, now as gone
  // for good. After that its token no longer brings it back.
  const auto left = transport.Last<PlayerLeftMsg>(1);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->actorNumber, dropped);
  EXPECT_FALSE(left->becameInactive) << "given up for the newcomer";
  Greet(8, "user2");
  service.OnPacket(8, Encode(RejoinRoomMsg{"filling", token}), now + 2000);
  EXPECT_EQ(Refusal(8), ReturnCode::NotInactiveHere);
}

TEST_F(DroppedPlayersPlace, ARoomStillFillingGoesWithItsLastActivePlayer) {
  Greet(1, "alone");
  RoomOptions options;
  options.maxPlayers = 2;
  options.playerTtlMs = 20000;
  service.OnPacket(1, Encode(CreateRoomMsg{"waiting", options, TypedLobby{}, false}), now);
  ASSERT_TRUE(transport.Last<JoinedRoomMsg>(1).has_value());
  // The only player drops from a room for two that was never full. Its time to live would run
  // another 19 seconds when the newcomer asks, yet the room is already gone.
  service.OnDisconnect(1, now);
  Greet(7, "newcomer");
  service.OnPacket(7, Encode(JoinRoomMsg{"waiting"}), now + 1000);
  EXPECT_EQ(Refusal(7), ReturnCode::RoomNotFound);
}

}  // namespace
}  // namespace pickleball::rooms
