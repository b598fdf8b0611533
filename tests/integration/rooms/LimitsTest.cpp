/*
 * Runs one server with very small limits and meets them one after another with two clients and a
 * few raw connections. The steps depend on their order: the room that a creates is what makes b's
 * creation fail, and a and b stay connected throughout, so that a peer limit of three leaves one
 * free place for the raw peers. Refusals are checked by their reason code where the server gives
 * one, and the last lines check that a and b outlived all of it.
 */
#include <gtest/gtest.h>

#include "RawPeer.h"
#include "RoomServerProcess.h"
#include "TestClient.h"

namespace rooms_test {
namespace {

TEST(Limits, ASmallServerRefusesWhatItsSettingsDoNotAllow) {
  RoomServerProcess server({"--allow-unverified-users", "--max-peers", "3", "--max-rooms", "1", "--max-property-bytes", "300",
                            "--max-objects-per-room", "1", "--max-messages-per-second", "40", "--hello-timeout-ms",
                            "1000"});
  ASSERT_TRUE(server.Started());
  TestClient a("a", server.Port()), b("b", server.Port());
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.connected && b.connected; }));

  a.client.CreateRoom("only", RoomOptions{});
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  b.client.CreateRoom("second", RoomOptions{});
  ASSERT_TRUE(PumpUntil({&b}, [&] { return b.createFailed.has_value(); }));
  EXPECT_EQ(*b.createFailed, ReturnCode::LimitReached);

  std::optional<ReturnCode> refused;
  a.client.callbacks.onOperationFailed = [&](Operation op, ReturnCode code, const std::string&) {
    if (op == Operation::SetRoomProperties) refused = code;
  };
  // The value alone is 400 bytes against the 300 allowed. The refusal must also leave the room
  // unchanged, hence the count of zero below.
  a.client.SetRoomProperties({{"big", std::string(400, 'x')}});
  ASSERT_TRUE(PumpUntil({&a}, [&] { return refused.has_value(); }));
  EXPECT_EQ(*refused, ReturnCode::LimitReached);
  EXPECT_EQ(a.client.CurrentRoom()->CustomProperties().count("big"), 0u);

  ASSERT_NE(a.client.Instantiate("One", Vec3{}, Quat{}), nullptr);
  NetworkView* second = a.client.Instantiate("Two", Vec3{}, Quat{});
  ASSERT_NE(second, nullptr);
  // The id is copied because the view itself is expected to disappear.
  const std::uint32_t secondId = second->ViewId();
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.FindView(secondId) == nullptr; }))
      << "the server takes back an object over the room's limit";

  // A third peer fits; a fourth is turned away; one that never says hello does not keep its place.
  {
    RawPeer silent(server.Port());
    ASSERT_TRUE(silent.Connected());
    RawPeer fourth(server.Port());
    fourth.Pump(300);
    EXPECT_TRUE(fourth.Disconnected());
    EXPECT_EQ(static_cast<DisconnectReason>(fourth.DisconnectData()), DisconnectReason::ServerFull);
    // No Welcome can come without a hello. The wait just services the connection and returns early
    // at the drop, well after the 1000 ms hello timeout.
    silent.WaitFor(MessageType::Welcome, 3000);
    EXPECT_TRUE(silent.Disconnected());
    EXPECT_EQ(static_cast<DisconnectReason>(silent.DisconnectData()), DisconnectReason::Timeout);
  }
  // Connects only because the silent peer's place is free again: a, b and this one make three.
  RawPeer third(server.Port());
  ASSERT_TRUE(third.Connected());

  // A flood costs the flooder its connection, nobody else's.
  third.Send(HelloMsg{"flood", ""});
  ASSERT_TRUE(third.WaitFor(MessageType::Welcome));
  // Sixty requests without a pause pass the limit of 40 per second.
  for (int i = 0; i < 60; ++i) third.Send(StatsRequestMsg{});
  third.WaitFor(MessageType::LeftRoom, 1000);
  EXPECT_TRUE(third.Disconnected());
  EXPECT_EQ(static_cast<DisconnectReason>(third.DisconnectData()), DisconnectReason::TooManyMessages);
  PumpFor({&a, &b}, 100);
  EXPECT_TRUE(a.client.InRoom());
  EXPECT_TRUE(b.client.IsConnectedAndReady());
}

}  // namespace
}  // namespace rooms_test
