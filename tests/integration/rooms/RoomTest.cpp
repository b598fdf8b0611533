/*
 * Plays several clients against a real server process on loopback and checks what each of them
 * sees of joins, calls, properties, objects, streams and departures. A test acts through one
 * client, then pumps the clients until the expected outcome shows in what they recorded; nothing
 * moves for a client that is not pumped. To show that something does not arrive, a test pumps for
 * a fixed time and then looks. Messages that a normal client would not send come from a
 * hand-driven peer, so the server's own checks are tested and not the client's.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RawPeer.h"
#include "RoomServerProcess.h"
#include "TestClient.h"

namespace rooms_test {
namespace {

constexpr std::uint32_t kHubView = 7;  // a view placed in the scene on every client

// The framework builds a new fixture for each test, so each one has its own server process and
// room names such as "court" can be used again without meeting old players.
class InRoom : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test goes on with a server
  // that has no port.
  void SetUp() override { ASSERT_TRUE(server.Started()) << "pickleball-rooms did not start"; }

  // Connects and joins (or creates) `room`; every client has the scene view.
  std::unique_ptr<TestClient> Member(const std::string& userId, const std::string& room = "court",
                                     std::uint32_t playerTtlMs = 0) {
    // Only the new client is pumped while it gets in. Members from before learn of it at their
    // next pump, which is why tests wait for the player count before relying on it.
    auto c = std::make_unique<TestClient>(userId, server.Port());
    EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->connected; }));
    // The scene view is registered and bound before joining, because calls the server has kept for
    // the view can arrive with the join.
    c->Bind(*c->client.RegisterSceneView(kHubView));
    RoomOptions options;
    options.maxPlayers = 4;
    options.playerTtlMs = playerTtlMs;
    c->client.JoinOrCreateRoom(room, options);
    EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->client.InRoom(); })) << userId << " did not get in";
    return c;
  }

  RoomServerProcess server{{"--allow-unverified-users"}};
};

TEST_F(InRoom, PropertyChangesReachEveryMemberIncludingTheSender) {
  auto a = Member("a"), b = Member("b"), c = Member("c");
  PumpUntil({a.get(), b.get(), c.get()}, [&] { return a->client.CurrentRoom()->PlayerCount() == 3; });
  // One value of each kind goes out together: a string with quotes in it, an integer, a boolean
  // and a float. The sender, b, is also waited for, as its own update is recorded like everyone
  // else's.
  b->client.SetRoomProperties({{"PlayerSeatJson", std::string(R"([{"SeatNo":1,"UserId":"a"}])")},
                               {"Round", std::int64_t{2}},
                               {"Ready", true},
                               {"Speed", 0.75f}});
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] {
    return !a->propertyUpdates.empty() && !b->propertyUpdates.empty() && !c->propertyUpdates.empty();
  }));
  for (TestClient* t : {a.get(), b.get(), c.get()}) {
    const Properties& props = t->client.CurrentRoom()->CustomProperties();
    EXPECT_EQ(AsString(props.at("PlayerSeatJson")), R"([{"SeatNo":1,"UserId":"a"}])");
    EXPECT_EQ(AsInt(props.at("Round")), 2);
    EXPECT_TRUE(AsBool(props.at("Ready")));
    EXPECT_FLOAT_EQ(AsFloat(props.at("Speed")), 0.75f);
    // Four keys set in one call arrive as one update, not four.
    EXPECT_EQ(t->propertyUpdates.front().size(), 4u);
  }
  // A nil value removes a key.
  a->client.SetRoomProperties({{"Round", std::monostate{}}});
  // For c this is the second update, after the one with the four keys.
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return c->propertyUpdates.size() == 2; }));
  EXPECT_EQ(c->client.CurrentRoom()->CustomProperties().count("Round"), 0u);
}

TEST_F(InRoom, CallsIncludingTheSenderRunThereBeforeTheSendReturns) {
  auto a = Member("a"), b = Member("b");
  // The first to join created the room and is its master, which the MasterClient call below
  // depends on.
  ASSERT_TRUE(a->client.IsMasterClient());
  NetworkView* hub = a->client.FindView(kHubView);
  // Nothing is pumped between these calls and the counts after them, so a call that is counted
  // must have run inside Rpc itself. Counts on a go 1 for All, 2 for its own MasterClient call,
  // and stay at 2 for Others.
  hub->Rpc("Ping", RpcTarget::All, {std::int64_t{1}});
  ASSERT_EQ(a->calls.size(), 1u) << "All runs on the sender at once";
  hub->Rpc("Hit", RpcTarget::MasterClient, {});
  ASSERT_EQ(a->calls.size(), 2u) << "the master's own MasterClient call runs at once";
  hub->Rpc("Ping", RpcTarget::Others, {std::int64_t{2}});
  EXPECT_EQ(a->calls.size(), 2u);

  NetworkView* bHub = b->client.FindView(kHubView);
  bHub->Rpc("Hit", RpcTarget::MasterClient, {std::string("from b")});
  // b is not the master, so its call must not run locally; it reaches a by way of the server.
  EXPECT_TRUE(b->calls.empty());
  // a ends with three calls: its Ping, its own Hit and b's Hit. b ends with two, the Pings
  // numbered 1 and 2.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->calls.size() == 3 && b->calls.size() == 2; }));
  EXPECT_EQ(AsString(a->calls[2].args.at(0)), "from b");
  EXPECT_EQ(a->calls[2].sender, b->client.LocalActorNumber());
  // b got a's two Pings in send order, and not the Hit meant for the master.
  EXPECT_EQ(AsInt(b->calls[0].args.at(0)), 1);
  EXPECT_EQ(AsInt(b->calls[1].args.at(0)), 2);
}

TEST_F(InRoom, KeptCallsReachLateJoinersAndGoWithTheirObject) {
  auto a = Member("a");
  a->client.FindView(kHubView)->Rpc("Kept", RpcTarget::AllBuffered, {std::string("accessories")});
  NetworkView* ball = a->client.InstantiateRoomObject("Ball", Vec3{0, 1, 0}, Quat{});
  ASSERT_NE(ball, nullptr);
  NetworkView* player = a->client.Instantiate("MultiplayerCharacters/TeamA/male_1", Vec3{1, 0, 2}, Quat{});
  ASSERT_NE(player, nullptr);
  // The id is copied now because the view is destroyed before the last use of the id.
  const std::uint32_t playerId = player->ViewId();
  player->Rpc("Kept", RpcTarget::AllBuffered, {std::int64_t{5}});
  ball->Rpc("Kept", RpcTarget::AllBuffered, {std::int64_t{6}});
  // AllBuffered also runs on the sender at once: one call each on the hub, the player and the
  // ball.
  EXPECT_EQ(a->calls.size(), 3u);
  a->client.Destroy(*player);
  // Gives the destroy time to reach the server before b joins; otherwise b could still be handed
  // the player and its call.
  PumpFor({a.get()}, 100);

  auto b = Member("b");
  // Of the three kept calls two should remain, the hub's and the ball's. The extra 100 ms after
  // this wait gives a wrongly kept third one the time to show up.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->calls.size() >= 2; }));
  PumpFor({a.get(), b.get()}, 100);
  EXPECT_EQ(b->MethodsOn(kHubView), std::vector<std::string>{"Kept"});
  // Kept calls are handed over in the order they were made, so the hub's comes first.
  EXPECT_EQ(AsString(b->calls[0].args.at(0)), "accessories");
  EXPECT_EQ(b->MethodsOn(ball->ViewId()), std::vector<std::string>{"Kept"});
  EXPECT_TRUE(b->MethodsOn(playerId).empty()) << "a destroyed object's kept calls go with it";
  EXPECT_EQ(b->createdViews, std::vector<std::uint32_t>{ball->ViewId()});
  NetworkView* remoteBall = b->client.FindView(ball->ViewId());
  ASSERT_NE(remoteBall, nullptr);
  EXPECT_EQ(remoteBall->PrefabPath(), "Ball");
  EXPECT_EQ(remoteBall->InstantiatePosition(), (Vec3{0, 1, 0}));
  EXPECT_TRUE(remoteBall->IsRoomObject());
  EXPECT_FALSE(remoteBall->IsMine());
  // A room object is controlled by the master, so b sees a's actor number here although the object
  // belongs to the room.
  EXPECT_EQ(remoteBall->ControllerActorNr(), a->client.LocalActorNumber());
}

TEST_F(InRoom, MasterLeavingHandsTheRoomToTheLowestActiveActor) {
  auto a = Member("a"), b = Member("b"), c = Member("c");
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return a->client.CurrentRoom()->PlayerCount() == 3; }));
  NetworkView* ball = a->client.InstantiateRoomObject("Ball", Vec3{}, Quat{});
  NetworkView* aPlayer = a->client.Instantiate("MultiplayerCharacters/TeamA/male_1", Vec3{}, Quat{});
  // The ids are taken while a is still in the room; its views are not to be used once it has left.
  const std::uint32_t ballId = ball->ViewId(), aPlayerId = aPlayer->ViewId();
  // c must know both objects before a leaves, or the check of what was destroyed would prove
  // nothing.
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return c->createdViews.size() == 2; }));

  a->client.LeaveRoom();
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return a->leftRoom && !b->left.empty() && !c->left.empty(); }));
  EXPECT_FALSE(a->client.InRoom());
  EXPECT_TRUE(b->client.IsMasterClient());
  EXPECT_FALSE(c->client.IsMasterClient());
  ASSERT_EQ(c->masterSwitches.size(), 1u);
  // b joined before c and so has the lower actor number, which makes it the next master.
  EXPECT_EQ(c->masterSwitches[0].userId, "b");
  EXPECT_EQ(c->left[0].userId, "a");
  EXPECT_FALSE(c->left[0].isInactive);
  EXPECT_EQ(c->client.CurrentRoom()->PlayerCount(), 2);
  // The leaver's own object is gone; the room object stays and is now b's to control.
  EXPECT_EQ(c->destroyedViews, std::vector<std::uint32_t>{aPlayerId});
  ASSERT_NE(b->client.FindView(ballId), nullptr);
  EXPECT_TRUE(b->client.FindView(ballId)->IsMine());
  // c must agree with b on who controls the ball, not only b itself.
  EXPECT_EQ(c->client.FindView(ballId)->ControllerActorNr(), b->client.LocalActorNumber());
}

TEST_F(InRoom, LeavingAsInactiveKeepsThePlayerListedUntilItsTimeToLive) {
  auto a = Member("a", "ttl-room", 600), b = Member("b", "ttl-room", 600);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->client.CurrentRoom()->PlayerCount() == 2; }));
  // Copied before leaving, since it is needed to look b up in a's copy of the room.
  const std::int32_t bActor = b->client.LocalActorNumber();
  b->client.LeaveRoom(true);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !a->left.empty(); }));
  EXPECT_TRUE(a->left[0].isInactive);
  // The count leaves out inactive players while FindPlayer still returns them, so the two can
  // differ: here one counted and two known.
  EXPECT_EQ(a->client.CurrentRoom()->PlayerCount(), 1) << "an inactive player is not counted";
  ASSERT_NE(a->client.CurrentRoom()->FindPlayer(bActor), nullptr);
  EXPECT_TRUE(a->client.CurrentRoom()->FindPlayer(bActor)->isInactive);

  // A second departure for the same player follows when its 600 ms are over, this time not as
  // inactive. The three-second limit leaves ample room for it.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->left.size() == 2; }, 3000));
  EXPECT_FALSE(a->left[1].isInactive);
  EXPECT_EQ(a->client.CurrentRoom()->FindPlayer(bActor), nullptr) << "gone once its time to live is over";
}

TEST_F(InRoom, AnInactivePlayerComesBackAsItselfAndOnlyWithItsToken) {
  auto a = Member("a", "ttl-room", 5000), b = Member("b", "ttl-room", 5000);
  NetworkView* bPlayer = b->client.Instantiate("MultiplayerCharacters/TeamB/male_3", Vec3{}, Quat{});
  const std::uint32_t bView = bPlayer->ViewId();
  const std::int32_t bActor = b->client.LocalActorNumber();
  // a has to see b's object first, so that finding it after the disconnect means it was kept.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->client.FindView(bView) != nullptr; }));

  // b loses its connection: the server keeps it as inactive, with its object.
  b->client.Disconnect();
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !a->left.empty() && b->disconnected; }));
  EXPECT_TRUE(a->left[0].isInactive);
  // The object of an inactive player stays in the room for the others.
  EXPECT_NE(a->client.FindView(bView), nullptr);

  // Someone else with b's user id but without the token is refused.
  RawPeer raw(server.Port());
  // The peer greets under b's user id while b's place is inactive, so the token is all that tells
  // the two apart.
  raw.Send(HelloMsg{"b", ""});
  ASSERT_TRUE(raw.WaitFor(MessageType::Welcome));
  raw.Send(RejoinRoomMsg{"ttl-room", "00000000000000000000000000000000"});
  const auto refused = raw.WaitFor(MessageType::OperationFailed);
  ASSERT_TRUE(refused);
  EXPECT_EQ(Decode<OperationFailedMsg>(*refused)->code, ReturnCode::NotInactiveHere);

  // Cleared by hand so that the wait below can only end on the new connection and not on the flag
  // left from the first one.
  b->connected = false;
  b->client.Connect("127.0.0.1", server.Port(), "b");
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->connected; }));
  const std::size_t enteredBefore = a->entered.size();  // b's first join is already there
  // RejoinRoom takes no arguments: the client itself has to keep the room and token across the
  // disconnect.
  ASSERT_TRUE(b->client.RejoinRoom());
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->client.InRoom() && a->entered.size() > enteredBefore; }));
  // The same actor number matters because view ids are drawn from an actor's range, so the object
  // made before the drop is still b's own.
  EXPECT_EQ(b->client.LocalActorNumber(), bActor);
  EXPECT_EQ(a->entered.back().actorNumber, bActor);
  EXPECT_FALSE(a->client.CurrentRoom()->FindPlayer(bActor)->isInactive);
  EXPECT_EQ(a->client.CurrentRoom()->PlayerCount(), 2);
  ASSERT_NE(b->client.FindView(bView), nullptr) << "its object comes back to it";
  EXPECT_TRUE(b->client.FindView(bView)->IsMine());
}

TEST_F(InRoom, AClosedRoomSendsNewcomersElsewhereAndStillTakesBackItsInactivePlayers) {
  auto a = Member("a", "closing", 5000), b = Member("b", "closing", 5000);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->client.CurrentRoom()->PlayerCount() == 2; }));
  a->client.SetRoomFlags(false, false);
  // The flags travel through the server, so the test waits until b has them before reading any
  // copy.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !b->client.CurrentRoom()->IsOpen(); }));
  EXPECT_FALSE(b->client.CurrentRoom()->IsVisible());
  EXPECT_FALSE(a->client.CurrentRoom()->IsOpen()) << "the master's own copy follows the server's word";

  auto c = std::make_unique<TestClient>("c", server.Port());
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return c->connected; }));
  RoomOptions options;
  // The room allows four and holds two, so c's refusal can only come from the room being closed.
  // JoinOrCreateRoom must not get round that by making a second room with the same name.
  options.maxPlayers = 4;
  c->client.JoinOrCreateRoom("closing", options);
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return c->joinFailed.has_value(); }));
  EXPECT_EQ(*c->joinFailed, ReturnCode::RoomClosed);
  // Matchmaking has no conditions here and "closing" has places left, yet c must land in another
  // room.
  c->client.JoinRandomOrCreateRoom(JoinRandomParams{}, "", options);
  ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()}, [&] { return c->client.InRoom(); }));
  EXPECT_NE(c->client.CurrentRoom()->Name(), "closing");

  // A player who lost its connection comes back into its match, closed or not.
  b->client.Disconnect();
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->disconnected.has_value(); }));
  b->connected = false;
  b->client.Connect("127.0.0.1", server.Port(), "b");
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->connected; }));
  // b is back well within its five seconds. Closing a room keeps newcomers out but not a player
  // whose place is still held.
  ASSERT_TRUE(b->client.RejoinRoom());
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->client.InRoom(); }));
  EXPECT_EQ(b->client.CurrentRoom()->Name(), "closing");
}

TEST_F(InRoom, HeldBackMessagesWaitUntilDispatchResumes) {
  auto a = Member("a"), b = Member("b");
  // Only b holds back its dispatch. Both clients are still pumped below, so its connection is
  // served while the two messages wait.
  b->client.SetMessageQueueRunning(false);
  a->client.FindView(kHubView)->Rpc("Ping", RpcTarget::Others, {std::int64_t{1}});
  a->client.SetRoomProperties({{"k", std::int64_t{1}}});
  PumpFor({a.get(), b.get()}, 300);
  EXPECT_TRUE(b->calls.empty());
  EXPECT_TRUE(b->propertyUpdates.empty());
  EXPECT_TRUE(b->client.IsConnected()) << "the connection lives on while dispatch is held";
  // Both the call and the property change must come out now; holding dispatch delays messages and
  // does not discard them.
  b->client.SetMessageQueueRunning(true);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !b->calls.empty() && !b->propertyUpdates.empty(); }));
}

TEST_F(InRoom, StreamsArriveInOrderAndStaleRecordsAreDropped) {
  auto a = Member("a"), b = Member("b");
  int counter = 0;
  // Writes a rising number as the first value of every record, starting at 1, so the reader can
  // tell the order from the contents.
  a->writer = [&](SerializationStream& s) {
    s.SendNext(std::int64_t{++counter});
    s.SendNext(Vec3{1, 2, 3});
    s.SendNext(true);
  };
  NetworkView* player = a->client.Instantiate("MultiplayerCharacters/TeamB/female_2", Vec3{}, Quat{});
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->streams[player->ViewId()].size() >= 10; }));
  std::int64_t last = 0;
  for (const Values& record : b->streams[player->ViewId()]) {
    ASSERT_EQ(record.size(), 3u);
    // Each number must be above the one before it, but gaps are allowed: a missing record is fine,
    // a repeated or late one is not.
    EXPECT_GT(AsInt(record[0]), last);
    last = AsInt(record[0]);
    EXPECT_EQ(std::get<Vec3>(record[1]), (Vec3{1, 2, 3}));
  }
  EXPECT_TRUE(a->streams.empty()) << "the owner does not read its own stream";

  // A hand-made owner sends sequence 5, then a stale 3, then 6.
  RawPeer raw(server.Port());
  raw.Send(HelloMsg{"raw", ""});
  ASSERT_TRUE(raw.WaitFor(MessageType::Welcome));
  raw.Send(JoinRoomMsg{"court"});
  const auto joined = raw.WaitFor(MessageType::JoinedRoom);
  ASSERT_TRUE(joined);
  const std::int32_t rawActor = Decode<JoinedRoomMsg>(*joined)->localActor;
  // The id has to lie in the peer's own range, its actor number times kViewsPerActor plus an
  // offset, or the server refuses the object.
  const std::uint32_t rawView = static_cast<std::uint32_t>(rawActor) * kViewsPerActor + 1;
  raw.Send(InstantiateMsg{rawView, "MultiplayerCharacters/TeamA/male_2", {}, {}, false});
  // Both the object and its streams go through the server to b; waiting for the view first means
  // the records find something to belong to.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->client.FindView(rawView) != nullptr; }));
  // Send is reliable by default, so all three records reach the server in the order 5, 3, 6. The 3
  // is thus dropped for its sequence number and not lost on the way.
  for (std::uint32_t seq : {5u, 3u, 6u}) {
    raw.Send(StreamMsg{rawView, seq, {std::int64_t{seq}}});
    raw.Pump(20);
  }
  PumpUntil({a.get(), b.get()}, [&] { return b->streams[rawView].size() >= 2; });
  // Two records are already enough for the wait above; this extra time lets a stale 3 appear if it
  // was passed on.
  PumpFor({a.get(), b.get()}, 100);
  std::vector<std::int64_t> seen;
  for (const Values& record : b->streams[rawView]) seen.push_back(AsInt(record.at(0)));
  EXPECT_EQ(seen, (std::vector<std::int64_t>{5, 6}));
}

TEST_F(InRoom, AnImpostorCannotStreamCallOrDestroyAsAnotherPlayersObject) {
  auto a = Member("a"), b = Member("b");
  NetworkView* aPlayer = a->client.Instantiate("MultiplayerCharacters/TeamA/male_1", Vec3{}, Quat{});
  const std::uint32_t victim = aPlayer->ViewId();
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return b->client.FindView(victim) != nullptr; }));

  RawPeer raw(server.Port());
  raw.Send(HelloMsg{"impostor", ""});
  ASSERT_TRUE(raw.WaitFor(MessageType::Welcome));
  raw.Send(JoinRoomMsg{"court"});
  ASSERT_TRUE(raw.WaitFor(MessageType::JoinedRoom));
  // A sequence of 1000 is well ahead of anything sent for this view, so the record cannot be
  // dropped merely as stale.
  raw.Send(StreamMsg{victim, 1000, {std::int64_t{666}}});
  raw.Send(RpcMsg{victim, RpcTarget::All, false, "Hit", {}});
  raw.Send(DestroyMsg{victim});
  raw.Send(InstantiateMsg{victim + 1, "Fake", {}, {}, false});  // in a's id range
  raw.Send(InstantiateMsg{900, "Ball", {}, {}, true});          // only the master makes room objects
  // Then something it may do: the scene hub takes calls from any member.
  raw.Send(RpcMsg{kHubView, RpcTarget::Others, false, "Ping", {std::string("still here")}});
  // The permitted call is sent last over the same ordered connection, so once b has it the server
  // has dealt with the five messages before it.
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !b->calls.empty(); }));
  PumpFor({a.get(), b.get()}, 100);

  // A well-behaved client neither sends nor runs a call through a view it does not control.
  b->client.FindView(victim)->Rpc("Hit", RpcTarget::All, {});
  PumpFor({a.get(), b.get()}, 100);
  EXPECT_TRUE(a->MethodsOn(victim).empty());
  // Only the impostor's Ping is counted: b's own Hit, although sent to All, did not even run on b.
  EXPECT_EQ(b->calls.size(), 1u);
  EXPECT_EQ(b->calls[0].method, "Ping");
  EXPECT_TRUE(b->streams[victim].empty());
  EXPECT_NE(b->client.FindView(victim), nullptr);
  EXPECT_NE(a->client.FindView(victim), nullptr);
  EXPECT_EQ(b->client.FindView(victim + 1), nullptr);
  EXPECT_FALSE(raw.Disconnected()) << "a refused message does not cost the connection";

  a->client.RequestStats();
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !a->lastStats.empty(); }));
  // The five are the stream, the call, the destroy and the two objects. b's Hit adds nothing,
  // since its client never sent it.
  EXPECT_NE(a->lastStats.find("\"refused\":5"), std::string::npos) << a->lastStats;
}

TEST_F(InRoom, ABadPacketDropsOnlyItsSender) {
  auto a = Member("a"), b = Member("b");
  // `greet` says whether the peer says hello and joins the room before its bad packet; `reason` is
  // what the server must give when it drops the peer.
  struct Case {
    const char* what;
    bool greet;
    std::vector<std::uint8_t> packet;
    DisconnectReason reason;
  };
  // A valid call with its last byte cut off: the header is in order, so the fault only shows while
  // the body is read.
  std::vector<std::uint8_t> truncated = Encode(RpcMsg{kHubView, RpcTarget::All, false, "Ping", {std::int64_t{1}}});
  truncated.pop_back();
  std::vector<std::uint8_t> badTarget = Encode(RpcMsg{kHubView, RpcTarget::All, false, "Ping", {}});
  badTarget[2 + 4] = 9;  // after the header and the four-byte view id: a target that does not exist
  const std::vector<Case> cases = {
      {"garbage", true, {0xde, 0xad, 0xbe, 0xef, 0x01}, DisconnectReason::VersionMismatch},
      {"truncated call", true, truncated, DisconnectReason::MalformedPacket},
      {"unknown call target", true, badTarget, DisconnectReason::MalformedPacket},
      {"oversized", true, std::vector<std::uint8_t>(20000, 1), DisconnectReason::OversizedPacket},
      {"a server message", true, Encode(LeftRoomMsg{}), DisconnectReason::OutOfProtocol},
      {"room traffic before hello", false, Encode(JoinRoomMsg{"court"}), DisconnectReason::OutOfProtocol},
  };
  for (const Case& c : cases) {
    // Each case needs a new peer, as the one before it has lost its connection.
    RawPeer raw(server.Port());
    ASSERT_TRUE(raw.Connected()) << c.what;
    if (c.greet) {
      raw.Send(HelloMsg{"bad", ""});
      ASSERT_TRUE(raw.WaitFor(MessageType::Welcome)) << c.what;
      // Joining the room with a and b makes the drop count there too. The room takes four, so if
      // dropped peers kept their places, a later case could not get in.
      raw.Send(JoinRoomMsg{"court"});
      ASSERT_TRUE(raw.WaitFor(MessageType::JoinedRoom)) << c.what;
    }
    raw.SendBytes(c.packet);
    raw.WaitFor(MessageType::Welcome, 2000);  // services until the drop
    EXPECT_TRUE(raw.Disconnected()) << c.what;
    // The reason reaches the peer as the number ENet carries with a disconnect.
    EXPECT_EQ(static_cast<DisconnectReason>(raw.DisconnectData()), c.reason) << c.what;
  }
  // a and b were not pumped during the cases, so they first catch up on all the joins and
  // departures.
  PumpFor({a.get(), b.get()}, 200);
  EXPECT_TRUE(a->client.InRoom());
  EXPECT_TRUE(b->client.InRoom());
  EXPECT_EQ(a->client.CurrentRoom()->PlayerCount(), 2) << "every dropped peer left the room";
  // Shows that the room still relays between the two who stayed, not only that they are listed in
  // it.
  a->client.FindView(kHubView)->Rpc("Ping", RpcTarget::Others, {});
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !b->calls.empty(); }));
}

}  // namespace
}  // namespace rooms_test
