/*
 * Starts real room servers and connects clients to them, to see who is let in when tickets are
 * required. Welcomed pumps one client until the server has answered, and the tests then check the
 * outcome from the client's side. Secrets reach the server through its environment or a file, and
 * tickets are minted here with the same secret.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "RoomServerProcess.h"
#include "TestClient.h"
#include "TicketMinter.h"

namespace rooms_test {
namespace {

constexpr const char* kSecret = "a-secret-shared-with-the-backend";

std::vector<std::string> SecretEnvironment() { return {std::string("PICKLEBALL_ROOMS_TICKET_SECRET=") + kSecret}; }

// Connects and waits for the welcome or the refusal.
bool Welcomed(TestClient& c) {
  // Stops at either answer. If neither comes within the default 4 seconds the result is false, so
  // a refusal needs a check of `disconnected` as well.
  PumpUntil({&c}, [&] { return c.connected || c.disconnected.has_value(); });
  return c.connected;
}

TEST(Verification, OnlyAValidTicketForTheClaimedIdGetsIn) {
  RoomServerProcess server({}, SecretEnvironment());
  ASSERT_TRUE(server.Started());
  const std::int64_t now = UnixNow();
  struct Case {
    const char* what;
    std::string userId, ticket;
    bool welcomed;
  };
  // Ten seconds past expiry is still accepted, 120 is not. In the row with a later expiry,
  // "v1.42." takes 6 characters and the expiry 10, so substr(16) keeps the dot and signature made
  // for `now + 300` and puts them behind another time. Cutting at 40 leaves 23 of the 64 signature
  // digits.
  const Case cases[] = {
      {"a valid ticket", "42", MintTicket(kSecret, "42", now + 300), true},
      {"expired, but within the clock skew", "42", MintTicket(kSecret, "42", now - 10), true},
      {"no ticket", "42", "", false},
      {"signed with another secret", "42", MintTicket("some-other-secret", "42", now + 300), false},
      {"expired", "42", MintTicket(kSecret, "42", now - 120), false},
      {"another player's ticket", "42", MintTicket(kSecret, "43", now + 300), false},
      {"a ticket with its signature cut short", "42", MintTicket(kSecret, "42", now + 300).substr(0, 40), false},
      {"a ticket for a later expiry than signed", "42",
       "v1.42." + std::to_string(now + 9999) + MintTicket(kSecret, "42", now + 300).substr(16), false},
      {"no user id", "", MintTicket(kSecret, "", now + 300), false},
  };
  for (const Case& c : cases) {
    TestClient client(c.userId, server.Port(), c.ticket);
    EXPECT_EQ(Welcomed(client), c.welcomed) << c.what;
    if (c.welcomed) {
      EXPECT_EQ(client.client.UserId(), c.userId) << c.what;
    } else {
      // Tells a real refusal from a timeout, which would leave `disconnected` empty.
      EXPECT_EQ(client.disconnected, DisconnectReason::Unverified) << c.what;
    }
  }
  // Seven of the nine rows are refused, and the server's own counter has to show at least that
  // many.
  EXPECT_GE(StatsField(server.QueryStats(), "unverified"), 7);
}

TEST(Verification, NobodyTakesATournamentPlayersPlaceWithoutTheirTicket) {
  RoomServerProcess server({}, SecretEnvironment());
  ASSERT_TRUE(server.Started());
  const std::int64_t exp = UnixNow() + 300;
  // Bob (43) tries to pass for Alice (42) with his own ticket, then without one.
  TestClient fakeWithOwnTicket("42", server.Port(), MintTicket(kSecret, "43", exp));
  TestClient fakeWithoutTicket("42", server.Port());
  EXPECT_FALSE(Welcomed(fakeWithOwnTicket));
  EXPECT_FALSE(Welcomed(fakeWithoutTicket));

  TestClient alice("42", server.Port(), MintTicket(kSecret, "42", exp));
  TestClient bob("43", server.Port(), MintTicket(kSecret, "43", exp));
  // Each wait services one client only. Alice may go unserviced for up to 4 seconds while Bob
  // connects, which stays below the default peer timeout of 10 seconds.
  ASSERT_TRUE(Welcomed(alice) && Welcomed(bob));
  RoomOptions options;
  options.maxPlayers = 2;
  alice.client.JoinOrCreateRoom("42-43", options);
  bob.client.JoinOrCreateRoom("42-43", options);
  // Either client may be the one that creates the room. InRoom is tested before CurrentRoom is
  // dereferenced, and the count is awaited because Alice may be in before Bob.
  ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] {
    return alice.client.InRoom() && bob.client.InRoom() && alice.client.CurrentRoom()->PlayerCount() == 2;
  }));
  std::vector<std::string> ids;
  for (const auto& [actor, player] : alice.client.CurrentRoom()->Players()) ids.push_back(player.userId);
  // Who joined first is not fixed, so the ids are compared in sorted order.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"42", "43"}));
}

TEST(Verification, TheSecretMayComeFromAFileAndTheServerRefusesToStartWithoutOne) {
  const std::string path = ::testing::TempDir() + "rooms-ticket-secret";
  {
    // The inner block closes the stream, so the secret is on disk before the server starts. The
    // ticket is signed without the line end, so the player gets in only if the server leaves it
    // out of the key.
    std::ofstream out(path);
    out << kSecret << "\n";
  }
  {
    RoomServerProcess server({"--ticket-secret-file", path});
    ASSERT_TRUE(server.Started());
    TestClient player("7", server.Port(), MintTicket(kSecret, "7", UnixNow() + 300));
    EXPECT_TRUE(Welcomed(player));
  }
  std::remove(path.c_str());

  RoomServerProcess withoutSecret;
  EXPECT_FALSE(withoutSecret.Started()) << "no secret and no --allow-unverified-users";
  RoomServerProcess lan({"--allow-unverified-users"});
  ASSERT_TRUE(lan.Started());
  // No ticket is given, and the id need not be a number here.
  TestClient anyone("alice", lan.Port());
  EXPECT_TRUE(Welcomed(anyone));
}

}  // namespace
}  // namespace rooms_test
