/*
 * Exercises the client against a real Socket.IO server in a child process, covering delivery,
 * acknowledgements, authentication, reconnection, timeouts and bad input. A test typically starts
 * a peer, attaches a probe and handlers to a client, and only then connects, so no early report is
 * missed. Connection changes, errors and logs arrive on the client's own thread and are awaited
 * through the probe. Received events wait in the client's queue until the test thread drains it,
 * which is why tests that expect them pump the queue while waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "ClientProbe.h"
#include "NodePeer.h"
#include "engine/net/socketio/SocketIoClient.h"

namespace {

using engine::net::SocketIoClient;
using engine::net::SocketIoEvent;
using engine::net::SocketIoOptions;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

std::string Address(const NodePeer& peer, const char* scheme = "ws") {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(peer.Port());
}

// Short delays keep the reconnection tests fast. The 400 ms cap also lies below the 500 and 600 ms
// sleeps with which tests check that no further attempt is made.
SocketIoOptions QuickOptions() {
  SocketIoOptions options;
  options.reconnectionDelay = 100ms;
  options.reconnectionDelayMax = 400ms;
  options.connectTimeout = 5s;
  return options;
}

// Drains the client's queue the way the game's frame loop does until `done` holds.
bool PumpUntil(SocketIoClient& client, const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so something fulfilled by the last dispatch counts
  // even if the deadline passed meanwhile. It also runs once before the first dispatch.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    client.DispatchEvents();
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Starts from the default settings, so a test spells out only what it changes.
NodePeer::Settings PeerSettings(const std::function<void(NodePeer::Settings&)>& adjust) {
  NodePeer::Settings settings;
  adjust(settings);
  return settings;
}

bool IsEvent(const Json& report, const std::string& name) {
  // The defaults matter because WaitFor runs this over whatever is queued, including reports
  // without a name, which must simply not match.
  return report.value("type", "") == "event" && report.value("name", "") == name;
}

TEST(SocketIoClientTest, ConnectsAndEmitsObjectsTheServerReceivesAsObjects) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);

  const Json tournament = {{"name", "Winter Cup"}, {"id", 7}, {"qf_players", Json::array({Json{{"id", 1}}})}};
  // Atomic, as the completion may run on the client's thread. A success adds 1 and a failure 100,
  // so a total of 1 proves exactly one successful completion; two successes would give 2.
  std::atomic<int> sent{0};
  // Emitted before connecting: it waits and goes out once connected.
  client.Emit("joining", tournament, [&sent](bool ok) { sent += ok ? 1 : 100; });
  client.Connect();

  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; })) << "never connected";
  EXPECT_TRUE(client.IsConnected());
  ASSERT_TRUE(peer.WaitForType("connection"));

  const auto joining = peer.WaitFor([](const Json& r) { return IsEvent(r, "joining"); });
  ASSERT_TRUE(joining);
  ASSERT_EQ((*joining)["args"].size(), 1u);
  ASSERT_TRUE((*joining)["args"][0].is_object()) << (*joining)["args"][0].dump();
  // Members keep their order on the way: the server writes the object back as it received it.
  EXPECT_EQ((*joining)["args"][0].dump(), tournament.dump());
  EXPECT_FALSE((*joining)["wantsAck"].get<bool>());
  EXPECT_EQ(sent.load(), 1);

  // Plain variables do here, because the test counts on the acknowledgement callback running
  // inside PumpUntil, on this thread.
  Json ackArguments;
  bool acked = false;
  client.EmitWithAck("game_won", Json{{"type", "QF"}}, [&](const Json& arguments) {
    ackArguments = arguments;
    acked = true;
  });
  const auto won = peer.WaitFor([](const Json& r) { return IsEvent(r, "game_won"); });
  ASSERT_TRUE(won);
  EXPECT_EQ((*won)["args"][0], (Json{{"type", "QF"}}));
  EXPECT_TRUE((*won)["wantsAck"].get<bool>());
  ASSERT_TRUE(PumpUntil(client, [&] { return acked; }));
  // The acknowledgement's arguments come as an array even when there is just one.
  EXPECT_EQ(ackArguments, Json::array({Json{{"received", "game_won"}}}));
}

TEST(SocketIoClientTest, DeliversEventsOnlyWhenTheMainThreadDrainsTheQueue) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);

  std::vector<SocketIoEvent> seenByAny;
  std::vector<SocketIoEvent> seenByName;
  // Turns true only when PumpUntil is about to drain the queue, so a handler that ran earlier, on
  // whatever thread, would fail the expectation inside it.
  bool dispatching = false;
  std::thread::id deliveredOn;
  client.OnAny([&](const SocketIoEvent& event) {
    EXPECT_TRUE(dispatching) << "delivered outside DispatchEvents";
    deliveredOn = std::this_thread::get_id();
    seenByAny.push_back(event);
  });
  client.On("tournament_7", [&](const SocketIoEvent& event) { seenByName.push_back(event); });
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  const Json players = Json::array({{{"id", 1}, {"name", "Ann"}}, {{"id", 2}, {"name", "Bo"}}});
  // The braces after args build arrays: here one object, in the next command an array and a
  // string. The handler should therefore see one argument for the first event and two for the
  // second.
  peer.Send({{"cmd", "emit"}, {"name", "tournament_7"}, {"args", {{{"id", 7}, {"qf_players", players}}}}});
  peer.Send({{"cmd", "emit"}, {"name", "sf_update_9"}, {"args", {players, "second"}}});

  // Both arrive meanwhile on the client's thread, yet nothing runs until the queue is drained.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(seenByAny.empty());

  ASSERT_TRUE(PumpUntil(client, [&] {
    // PumpUntil evaluates this before its first dispatch, so the flag is set just in time for the
    // deliveries.
    dispatching = true;
    return seenByAny.size() == 2;
  }));
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());

  EXPECT_EQ(seenByAny[0].name, "tournament_7");
  ASSERT_EQ(seenByAny[0].arguments.size(), 1u);
  EXPECT_EQ(seenByAny[0].arguments[0]["qf_players"].dump(), players.dump());
  EXPECT_EQ(seenByAny[1].name, "sf_update_9");
  ASSERT_EQ(seenByAny[1].arguments.size(), 2u);
  EXPECT_TRUE(seenByAny[1].arguments[0].is_array());
  EXPECT_TRUE(seenByAny[1].arguments[0][1].is_object());
  EXPECT_EQ(seenByAny[1].arguments[1], "second");
  ASSERT_EQ(seenByName.size(), 1u);
  EXPECT_EQ(seenByName[0].name, "tournament_7");
  // The return value of 0 shows that nothing was left in the queue and that neither event is
  // delivered twice.
  EXPECT_EQ(client.DispatchEvents(), 0u);
}

TEST(SocketIoClientTest, AnswersEventsThatAskForAnAcknowledgement) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);
  client.OnAny([&client](const SocketIoEvent& event) {
    // Inside a lambda ASSERT_TRUE returns from the lambda only. That still keeps an empty ackId
    // from being dereferenced on the next line.
    ASSERT_TRUE(event.ackId);
    client.Acknowledge(*event.ackId, Json::array({Json{{"seen", event.name}}}));
  });
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  peer.Send({{"cmd", "emitWithAck"}, {"name", "ready"}, {"args", Json::array({1})}});
  std::optional<Json> ack;
  // The peer is polled with a zero timeout, since a blocking wait would stop the pumping that runs
  // the handler, and the acknowledgement would never be sent. The assignment keeps the report,
  // which WaitForType removes from the peer's queue.
  ASSERT_TRUE(PumpUntil(client, [&] { return (ack = peer.WaitForType("ack", 0ms)).has_value(); }));
  EXPECT_EQ((*ack)["args"], (Json::array({{{"seen", "ready"}}})));
}

TEST(SocketIoClientTest, SendsTheAuthPayloadAndReportsARefusal) {
  NodePeer peer(PeerSettings([](auto& s) { s.token = "letmein"; }));

  SocketIoOptions accepted = QuickOptions();
  // The extra member beside the token shows that the whole payload reaches the server, not just
  // the part it checks.
  accepted.auth = {{"token", "letmein"}, {"player", "p1"}};
  SocketIoClient good(Address(peer), accepted);
  ClientProbe goodProbe(good);
  good.Connect();
  ASSERT_TRUE(goodProbe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));
  const auto connection = peer.WaitForType("connection");
  ASSERT_TRUE(connection);
  EXPECT_EQ((*connection)["auth"], (Json{{"token", "letmein"}, {"player", "p1"}}));

  SocketIoOptions refused = QuickOptions();
  refused.auth = {{"token", "guess"}};
  SocketIoClient bad(Address(peer), refused);
  ClientProbe badProbe(bad);
  bad.Connect();
  ASSERT_TRUE(badProbe.WaitUntil([](const ProbeRecords& p) { return !p.errors.empty(); }));
  EXPECT_EQ(badProbe.Records().errors.front(), "not authorized");

  // A refusal is final: the same credentials are not tried again.
  std::this_thread::sleep_for(600ms);
  const ProbeRecords afterRefusal = badProbe.Records();
  EXPECT_EQ(afterRefusal.connected, 0);
  EXPECT_TRUE(afterRefusal.attempts.empty());
  EXPECT_EQ(afterRefusal.errors.size(), 1u);
  EXPECT_FALSE(bad.IsConnected());
  // Secrets stay out of the log.
  for (const auto& line : badProbe.Records().logs) {
    EXPECT_EQ(line.find("guess"), std::string::npos) << line;
  }
}

TEST(SocketIoClientTest, ReconnectsAfterTheServerRestartsWithRisingAttemptNumbers) {
  // Held by pointer so that the test can destroy the server and start another while the client
  // lives on.
  auto peer = std::make_unique<NodePeer>(NodePeer::Settings{});
  const int port = peer->Port();
  SocketIoClient client(Address(*peer), QuickOptions());
  ClientProbe probe(client);
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  peer.reset();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.disconnects.size() == 1; }));
  EXPECT_FALSE(client.IsConnected());
  // With the server gone, attempts fail and keep coming.
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.attempts.size() >= 3; }));

  // The new server must take the old port, because the client keeps trying the address it was
  // built with. The default of 0 would pick some free port instead.
  peer = std::make_unique<NodePeer>(PeerSettings([port](auto& s) { s.port = port; }));
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 2; }));
  const auto attempts = probe.Records().attempts;
  // Numbers must start at 1 and rise without gaps or repeats: with four attempts the list is 1, 2,
  // 3, 4.
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    EXPECT_EQ(attempts[i], static_cast<int>(i) + 1);
  }
  EXPECT_GE(probe.Records().errors.size(), 3u);

  client.Emit("after_restart", Json{{"ok", true}});
  EXPECT_TRUE(peer->WaitFor([](const Json& r) { return IsEvent(r, "after_restart"); }));
}

TEST(SocketIoClientTest, NoticesThatTheServerStoppedPinging) {
  NodePeer peer(PeerSettings([](auto& s) {
    // The client may wait one interval plus one timeout for a ping, 150 + 250 = 400 ms. The quiet
    // period below lasts 1200 ms, three times that, and the 3 s bound after the pause leaves ample
    // room.
    s.pingIntervalMs = 150;
    s.pingTimeoutMs = 250;
  }));
  SocketIoOptions options = QuickOptions();
  // Without this the client could be connecting again by the time the test checks that it is
  // disconnected.
  options.reconnection = false;
  SocketIoClient client(Address(peer), options);
  ClientProbe probe(client);
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  // Several heartbeats pass: the client answers every ping, so neither side gives up.
  std::this_thread::sleep_for(1200ms);
  EXPECT_TRUE(probe.Records().disconnects.empty());
  EXPECT_FALSE(peer.WaitForType("disconnect", 0ms));

  // Freezing the process leaves its socket open, so missing pings are the only sign of trouble the
  // client gets.
  peer.Pause();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return !p.disconnects.empty(); }, 3s));
  EXPECT_EQ(probe.Records().disconnects.front(), "ping timeout");
  EXPECT_FALSE(client.IsConnected());
  peer.Resume();
}

TEST(SocketIoClientTest, GivesUpOnAServerThatNeverAnswersTheHandshakeAndRetries) {
  NodePeer peer({});
  peer.Pause();  // the kernel still accepts the connection; nobody answers it
  SocketIoOptions options = QuickOptions();
  // Shortened from 5 s so that the first failure and the attempt after it fit into the 3 s wait
  // below.
  options.connectTimeout = 300ms;
  SocketIoClient client(Address(peer), options);
  ClientProbe probe(client);
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& r) { return !r.attempts.empty(); }, 3s));
  // Reading the first error without a wait relies on the failure being reported before the attempt
  // that follows it.
  EXPECT_EQ(probe.Records().errors.front(), "timed out");
  EXPECT_EQ(probe.Records().connected, 0);

  peer.Resume();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& r) { return r.connected == 1; }));
}

TEST(SocketIoClientTest, DropsMalformedFramesAndStaysConnected) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);
  std::vector<std::string> received;
  client.OnAny([&](const SocketIoEvent& event) { received.push_back(event.name); });
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  // The first digit is the Engine.IO packet type, where 4 is a message, and the second the
  // Socket.IO type, where 2 is an event, 3 an acknowledgement and 5 a binary event. So 4399[1]
  // reads as a message, an acknowledgement, id 99 and the arguments [1].
  const char* malformed[] = {
      "",                          // empty frame
      "9garbage",                  // unknown Engine.IO type
      "0{\"sid\":\"again\"}",      // a second handshake
      "4",                         // empty Socket.IO packet
      "4{bad",                     // unknown Socket.IO type
      "42[\"cut",                  // broken JSON
      "42{}",                      // event that is not an array
      "42[]",                      // event without a name
      "43[1]",                     // ack without an id
      "4399[1]",                   // ack nobody asked for
      "451-[\"file\",{\"_placeholder\":true,\"num\":0}]",  // binary event
      "42/admin,[\"elsewhere\"]",  // another namespace
  };
  for (const char* frame : malformed) {
    peer.Send({{"cmd", "raw"}, {"text", frame}});
  }
  peer.Send({{"cmd", "rawBinary"}});
  // A valid event sent last serves as a marker. Frames of one connection arrive in order, so once
  // it is delivered the client has dealt with all those before it and the log can be counted.
  peer.Send({{"cmd", "emit"}, {"name", "still_here"}, {"args", Json::array({1})}});

  ASSERT_TRUE(PumpUntil(client, [&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::string>{"still_here"});
  EXPECT_TRUE(client.IsConnected());
  const auto logs = probe.Records().logs;
  const auto dropped = std::count_if(logs.begin(), logs.end(), [](const std::string& line) {
    // Finding the text at position 0 tests for a prefix. The word before the colon is the log
    // level, which the probe puts in front of each line.
    return line.rfind("warning: dropped", 0) == 0;
  });
  // One line for each malformed text frame, and one for the binary frame.
  EXPECT_EQ(dropped, static_cast<long>(std::size(malformed)) + 1) << ::testing::PrintToString(logs);
  EXPECT_TRUE(probe.Records().disconnects.empty() && probe.Records().errors.empty());
}

TEST(SocketIoClientTest, DisconnectingLeavesTheNamespaceCleanlyAndStaysDisconnected) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  client.Disconnect();
  const auto left = peer.WaitForType("disconnect");
  ASSERT_TRUE(left);
  // Each side has its own name for the same event: the server sees the client leave the namespace,
  // while the client reports its own decision.
  EXPECT_EQ((*left)["reason"], "client namespace disconnect");
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.disconnects.size() == 1; }));
  EXPECT_EQ(probe.Records().disconnects.front(), "io client disconnect");

  // Here -1 means the completion has not run, 0 that it reported failure and 1 that it reported
  // success.
  std::atomic<int> completion{-1};
  client.Emit("late", Json{{"a", 1}}, [&completion](bool ok) { completion = ok ? 1 : 0; });
  // An event emitted while disconnected may wait for a connection, so this second call makes sure
  // it is given up by now at the latest. Its completion must then report false and not stay
  // silent.
  client.Disconnect();
  ASSERT_TRUE(PumpUntil(client, [&] { return completion.load() != -1; }, 2s));
  EXPECT_EQ(completion.load(), 0);
  // Longer than the 400 ms delay cap, so a reconnection wrongly left scheduled would show up as an
  // attempt.
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(probe.Records().attempts.empty() && probe.Records().connected == 1);

  // A new Connect on the same client works again.
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 2; }));
}

TEST(SocketIoClientTest, ServerSideDisconnectIsNotRetried) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);
  client.Connect();
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.connected == 1; }));

  peer.Send({{"cmd", "disconnectAll"}});
  // The whole connection is ended by the server's choice here, unlike the restart test, where the
  // server vanishes and the client is meant to retry.
  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& p) { return p.disconnects.size() == 1; }));
  EXPECT_EQ(probe.Records().disconnects.front(), "io server disconnect");
  std::this_thread::sleep_for(600ms);
  EXPECT_TRUE(probe.Records().attempts.empty() && probe.Records().connected == 1);
}

TEST(SocketIoClientTest, RefusesUnusableAddressesAndReservedEventNames) {
  // The first address lacks a scheme and the second carries a path. Both are expected to be
  // rejected by Connect itself, on the calling thread, where the exception can be caught.
  SocketIoClient client("tournament.example.com:3045");
  EXPECT_THROW(client.Connect(), std::invalid_argument);
  SocketIoClient withNamespace("ws://127.0.0.1:3045/admin");
  EXPECT_THROW(withNamespace.Connect(), std::invalid_argument);

  ClientProbe probe(client);
  int completion = -1;
  client.Emit("disconnect", Json::object(), [&completion](bool sent) { completion = sent ? 1 : 0; });
  // Checked without waiting or pumping, so a reserved name has to be refused before Emit returns.
  EXPECT_EQ(completion, 0);
}

TEST(SocketIoClientTest, KeepsGoingWhenItsOwnersCallbacksThrow) {
  NodePeer peer({});
  SocketIoClient client(Address(peer), QuickOptions());
  ClientProbe probe(client);
  // Set after the probe's own connected callback, so the test waits for the log line below and not
  // for the probe's connected count.
  client.OnConnected([] { throw std::runtime_error("connected went wrong"); });
  std::vector<std::string> received;
  client.OnAny([&](const SocketIoEvent& event) { received.push_back(event.name); });
  client.Connect();

  ASSERT_TRUE(probe.WaitUntil([](const ProbeRecords& r) {
    return std::any_of(r.logs.begin(), r.logs.end(), [](const std::string& line) {
      return line == "error: the connected callback threw: connected went wrong";
    });
  }));
  // The completion throws as well. The event must still reach the server, and the one sent back
  // afterwards shows that the client goes on reading too.
  client.Emit("after_throw", Json::object(), [](bool) { throw std::runtime_error("completion went wrong"); });
  ASSERT_TRUE(peer.WaitFor([](const Json& r) { return IsEvent(r, "after_throw"); }));
  peer.Send({{"cmd", "emit"}, {"name", "still_reading"}, {"args", Json::array()}});
  ASSERT_TRUE(PumpUntil(client, [&] { return !received.empty(); }));
  EXPECT_TRUE(client.IsConnected());
}

}  // namespace
