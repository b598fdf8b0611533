/*
 * Checks how a real server places clients into rooms, by quick match, by name and by lobby filter.
 * Each test starts its own server, connects clients by user id, issues a request and then pumps
 * the clients involved until the answer shows in their recorded state. Nothing arrives without
 * pumping, so a client that should notice a change has to be in the pumped list. Later steps build
 * on the rooms and players left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "RoomServerProcess.h"
#include "TestClient.h"

namespace rooms_test {
namespace {

class Matchmaking : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running against a server that is not there.
  void SetUp() override { ASSERT_TRUE(server.Started()) << "pickleball-rooms did not start"; }

  std::unique_ptr<TestClient> Connected(const std::string& userId) {
    auto c = std::make_unique<TestClient>(userId, server.Port());
    // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
    // void. A failed connect is recorded and the test goes on.
    EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->connected; })) << userId << " did not connect";
    return c;
  }

  // A quick match as the game asks for one: expected max players, fill-room
  // order, the "random" lobby and filter, the server naming the room.
  static void QuickMatch(TestClient& c, int maxPlayers, int gameType) {
    // These options describe the room to create when no match is found. The same player limit is
    // also what the search expects, so a created room fits the next seeker with equal arguments.
    RoomOptions options;
    options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
    options.customProperties = {{"GameType", std::int64_t{gameType}}, {"Type", std::int64_t{0}},
                                {"RoomName", std::string("random")}};
    options.propertiesListedInLobby = {"GameType", "Type", "RoomName"};
    JoinRandomParams params;
    params.expectedMaxPlayers = options.maxPlayers;
    params.matchmakingMode = MatchmakingMode::FillRoom;
    params.lobby = TypedLobby{"random", LobbyType::Default};
    params.lobbyFilter = "random";
    c.client.JoinRandomOrCreateRoom(params, "", options);
  }

  // Gives an empty name outside a room, so a comparison fails normally instead of dereferencing a
  // null room.
  static std::string RoomOf(const TestClient& c) { return c.client.CurrentRoom() ? c.client.CurrentRoom()->Name() : ""; }

  // A member of the fixture, so each test has a fresh process and sees no rooms left by another
  // test.
  RoomServerProcess server{{"--allow-unverified-users"}};
};

TEST_F(Matchmaking, SinglesRoomsFillInPairsAndAFullRoomIsNotJoined) {
  auto a = Connected("a"), b = Connected("b"), c = Connected("c");
  QuickMatch(*a, 2, 0);
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->client.InRoom(); }));
  EXPECT_TRUE(a->created);
  EXPECT_TRUE(a->client.IsMasterClient());
  EXPECT_FALSE(RoomOf(*a).empty()) << "the server names a room created without a name";

  QuickMatch(*b, 2, 0);
  // The two conditions arrive on separate connections and in no fixed order. Waiting for both also
  // makes the front() below valid.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->client.InRoom() && !a->entered.empty(); }));
  EXPECT_EQ(RoomOf(*b), RoomOf(*a));
  EXPECT_FALSE(b->created);
  EXPECT_FALSE(b->client.IsMasterClient());
  EXPECT_EQ(a->entered.front().userId, "b");
  EXPECT_EQ(b->client.CurrentRoom()->PlayerCount(), 2);

  // The first room now holds 2 of 2, so the same request has to open another one.
  QuickMatch(*c, 2, 0);
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return c->client.InRoom(); }));
  EXPECT_NE(RoomOf(*c), RoomOf(*a)) << "joined a full room";
  EXPECT_TRUE(c->created);

  // Joining the full room by name fails with its return code.
  auto d = Connected("d");
  d->client.JoinRoom(RoomOf(*a));
  ASSERT_TRUE(PumpUntil({d.get()}, [&] { return d->joinFailed.has_value(); }));
  EXPECT_EQ(*d->joinFailed, ReturnCode::RoomFull);
  // A refused join leaves the client connected and able to try again.
  EXPECT_TRUE(d->client.IsConnectedAndReady());
}

TEST_F(Matchmaking, DoublesFillsTheFullestRoomFirstAndKeepsToTheLobbyFilter) {
  auto a = Connected("a"), b = Connected("b"), c = Connected("c"), d = Connected("d");

  // A named room in the same lobby that the "random" filter must skip.
  RoomOptions tournament;
  tournament.maxPlayers = 4;
  tournament.customProperties = {{"Type", std::int64_t{1}}, {"RoomName", std::string("final-7")}};
  tournament.propertiesListedInLobby = {"Type", "RoomName"};
  // It has the same lobby and the same limit of 4 as the quick matches below, so the filter on
  // RoomName is what keeps them out.
  a->client.CreateRoom("final-7", tournament, TypedLobby{"random", LobbyType::Default});
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->client.InRoom(); }));

  // Two doubles rooms: the older with one player, the newer with two.
  QuickMatch(*b, 4, 1);
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return b->client.InRoom(); }));
  EXPECT_NE(RoomOf(*b), "final-7");
  auto e = Connected("e");
  RoomOptions second;
  second.maxPlayers = 4;
  second.customProperties = {{"GameType", std::int64_t{1}}, {"Type", std::int64_t{0}}, {"RoomName", std::string("random")}};
  second.propertiesListedInLobby = {"GameType", "Type", "RoomName"};
  // Created by name, because a quick match with these values would have joined b's room instead of
  // opening a second one.
  c->client.CreateRoom("doubles-two", second, TypedLobby{"random", LobbyType::Default});
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->client.InRoom(); }));
  e->client.JoinRoom("doubles-two");
  ASSERT_TRUE(PumpUntil({c.get(), e.get()}, [&] { return e->client.InRoom(); }));

  // The candidates hold 1 and 2 of 4 players. Joining the one with 2 gives the count of 3 checked
  // below, while creation order would have picked b's room.
  QuickMatch(*d, 4, 1);
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get(), d.get(), e.get()}, [&] { return d->client.InRoom(); }));
  EXPECT_EQ(RoomOf(*d), "doubles-two") << "fill-room matchmaking puts a newcomer in the fullest room";
  EXPECT_EQ(d->client.CurrentRoom()->PlayerCount(), 3);
  EXPECT_EQ(a->client.CurrentRoom()->PlayerCount(), 1) << "the filtered room stays alone";

  // A singles seeker sees no doubles room and no room of another lobby.
  auto f = Connected("f");
  JoinRandomParams singles;
  // The rooms in this lobby were all made for 4 players, so an expected maximum of 2 matches none
  // of them.
  singles.expectedMaxPlayers = 2;
  singles.lobby = TypedLobby{"random", LobbyType::Default};
  singles.lobbyFilter = "random";
  f->client.JoinRandomRoom(singles);
  ASSERT_TRUE(PumpUntil({f.get()}, [&] { return f->joinRandomFailed.has_value(); }));
  EXPECT_EQ(*f->joinRandomFailed, ReturnCode::NoMatchFound);

  // Expected properties, a typed filter and a bad filter.
  f->joinRandomFailed.reset();
  JoinRandomParams typed;
  typed.lobby = TypedLobby{"random", LobbyType::Default};
  typed.expectedCustomProperties = {{"Type", std::int64_t{1}}};
  typed.lobbyFilter = "RoomName = 'final-7' AND Type >= 1";
  f->client.JoinRandomRoom(typed);
  // Waits for either outcome, so a wrong refusal shows up in the name check below instead of as a
  // timeout.
  ASSERT_TRUE(PumpUntil({f.get()}, [&] { return f->client.InRoom() || f->joinRandomFailed; }));
  EXPECT_EQ(RoomOf(*f), "final-7");

  auto g = Connected("g");
  JoinRandomParams broken;
  // No room can be tried with a filter that does not parse, and the code must say so rather than
  // report that nothing matched.
  broken.lobbyFilter = "GameType = = 1";
  g->client.JoinRandomRoom(broken);
  ASSERT_TRUE(PumpUntil({g.get()}, [&] { return g->joinRandomFailed.has_value(); }));
  EXPECT_EQ(*g->joinRandomFailed, ReturnCode::InvalidFilter);
}

TEST_F(Matchmaking, JoinOrCreateByNameFromTwoClientsAtOnce) {
  auto a = Connected("a"), b = Connected("b");
  RoomOptions options;
  options.maxPlayers = 2;
  options.customProperties = {{"Type", std::int64_t{1}}, {"RoomName", std::string("t-42-QF-1")}};
  options.propertiesListedInLobby = {"Type", "RoomName"};
  // Both requests are issued before either client is pumped, so neither has seen the other's
  // result. The server has to settle which one creates the room and let the other join it.
  a->client.JoinOrCreateRoom("t-42-QF-1", options);
  b->client.JoinOrCreateRoom("t-42-QF-1", options);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->client.InRoom() && b->client.InRoom(); }));
  // Adds two bools: 1 + 0 passes, while two creators would give 2 and none would give 0.
  EXPECT_EQ(a->created + b->created, 1) << "exactly one creates the room";
  EXPECT_EQ(RoomOf(*a), "t-42-QF-1");
  EXPECT_EQ(RoomOf(*b), "t-42-QF-1");
  EXPECT_EQ(AsInt(a->client.CurrentRoom()->CustomProperties().at("Type")), 1);
  // Being in the room does not yet mean having heard of the other player, so the counts need a
  // wait of their own.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
    return a->client.CurrentRoom()->PlayerCount() == 2 && b->client.CurrentRoom()->PlayerCount() == 2;
  }));
  // Two unequal bools mean that exactly one of them is the master.
  EXPECT_NE(a->client.IsMasterClient(), b->client.IsMasterClient());

  // A third one finds the two-player room full; creating it again is refused.
  auto c = Connected("c");
  c->client.JoinOrCreateRoom("t-42-QF-1", options);
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->joinFailed.has_value(); }));
  EXPECT_EQ(*c->joinFailed, ReturnCode::RoomFull);
  // The same full room answers differently by operation: joining or creating reports a failed
  // join, while plain creation fails on the name.
  c->client.CreateRoom("t-42-QF-1", options);
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->createFailed.has_value(); }));
  EXPECT_EQ(*c->createFailed, ReturnCode::RoomNameTaken);
}

}  // namespace
}  // namespace rooms_test
