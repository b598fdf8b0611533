/*
 * Translates between text frames and packets on two layers: Engine.IO, with a type digit and raw
 * data, and Socket.IO, whose packets add a namespace, an ack id and a JSON payload. Decoding
 * Engine.IO gives an optional, while decoding Socket.IO gives either a packet or an error text.
 * The accepted and refused texts are kept in tables, and encoding is compared with exact strings.
 */
#include <gtest/gtest.h>

#include "engine/net/socketio/EngineIoPacket.h"
#include "engine/net/socketio/SocketIoPacket.h"

namespace engine::net {
namespace {

using Json = nlohmann::ordered_json;
using Type = SocketIoPacket::Type;

TEST(EngineIoPacketTest, DecodesTypeAndDataAndRefusesUnknownTypes) {
  const auto ping = EngineIoPacket::Decode("2probe");
  ASSERT_TRUE(ping);
  EXPECT_EQ(ping->type, EngineIoPacket::Type::Ping);
  EXPECT_EQ(ping->data, "probe");
  EXPECT_EQ((EngineIoPacket{EngineIoPacket::Type::Pong, "probe"}.Encode()), "3probe");

  // The type is a single leading character, so an empty frame has none, and a known digit further
  // along, as in x42[], doesn't help.
  for (const char* frame : {"", "7", "x42[]", "{}"}) {
    EXPECT_FALSE(EngineIoPacket::Decode(frame)) << frame;
  }
}

TEST(SocketIoPacketTest, DecodesWhatTheServerSends) {
  struct Case {
    const char* text;
    Type type;
    const char* nameSpace;
    std::optional<std::int64_t> ackId;
    const char* payload;  // nullptr for none
  };
  // The text is a type digit, an optional namespace ended by a comma, optional ack digits and then
  // the payload. So 212[...] is type 2 with ack id 12, and 30[...] is type 3 with ack id 0, which
  // must stay distinct from having no id.
  const Case cases[] = {
      {R"(0{"sid":"abc"})", Type::Connect, "/", std::nullopt, R"({"sid":"abc"})"},
      {"1", Type::Disconnect, "/", std::nullopt, nullptr},
      {R"(2["tournament_7",[{"id":1},{"id":2}]])", Type::Event, "/", std::nullopt,
       R"(["tournament_7",[{"id":1},{"id":2}]])"},
      {R"(212["ask",{"b":1,"a":2}])", Type::Event, "/", 12, R"(["ask",{"b":1,"a":2}])"},
      {R"(30[{"ok":true}])", Type::Ack, "/", 0, R"([{"ok":true}])"},
      {R"(4{"message":"not authorized","data":{"reason":"bad token"}})", Type::ConnectError, "/", std::nullopt,
       R"({"message":"not authorized","data":{"reason":"bad token"}})"},
      {R"(4"legacy refusal")", Type::ConnectError, "/", std::nullopt, R"("legacy refusal")"},
      {R"(2/admin,5["x"])", Type::Event, "/admin", 5, R"(["x"])"},
  };
  for (const Case& c : cases) {
    // The decoder's error text is printed on failure, so a refused case says why.
    const auto decoded = SocketIoPacket::Decode(c.text);
    ASSERT_TRUE(decoded.packet) << c.text << ": " << decoded.error;
    EXPECT_EQ(decoded.packet->type, c.type) << c.text;
    EXPECT_EQ(decoded.packet->nameSpace, c.nameSpace) << c.text;
    EXPECT_EQ(decoded.packet->ackId, c.ackId) << c.text;
    if (c.payload) {
      // Member order is kept as received.
      EXPECT_EQ(decoded.packet->payload.dump(), c.payload) << c.text;
    } else {
      EXPECT_FALSE(decoded.packet->HasPayload()) << c.text;
    }
  }
}

TEST(SocketIoPacketTest, RefusesMalformedPackets) {
  // The last entry carries the id 123456789012345678, which still fits a signed 64-bit integer. It
  // is refused by the codec's own limit, not by integer overflow.
  const char* malformed[] = {
      "",                                    // empty
      "9",                                   // unknown type
      "2",                                   // event without payload
      "2{}",                                 // event payload not an array
      "2[]",                                 // event without a name
      "2[1,2]",                              // event name not a string
      R"(2["x")",                            // broken JSON
      R"(2["x"]trailing)",                   // text after the JSON
      "3[]",                                 // ack without an id
      R"(3{"a":1})",                         // ack payload not an array
      R"(1{"a":1})",                         // disconnect with a payload
      "0[]",                                 // connect payload not an object
      "4",                                   // refusal without a reason
      R"(51-["file",{"_placeholder":true,"num":0}])",  // binary event
      R"(2123456789012345678["x"])",         // ack id beyond any we hand out
  };
  for (const char* text : malformed) {
    const auto decoded = SocketIoPacket::Decode(text);
    // Each refusal must come with a reason, since a caller has nothing else to report.
    EXPECT_FALSE(decoded.packet) << text;
    EXPECT_FALSE(decoded.error.empty()) << text;
  }
}

TEST(SocketIoPacketTest, EncodesConnectWithAuthAndEventsWithAckIds) {
  SocketIoPacket connect;
  connect.type = Type::Connect;
  // The default namespace and an absent payload are both left out, which leaves only the type
  // digit.
  EXPECT_EQ(connect.Encode(), "0");
  connect.payload = Json{{"token", "secret"}, {"player", 3}};
  EXPECT_EQ(connect.Encode(), R"(0{"token":"secret","player":3})");

  SocketIoPacket event;
  event.type = Type::Event;
  event.ackId = 7;
  // Json::array() writes the empty list as [], where a default Json value would become null. The
  // ordered type keeps id, name and qf_players in this order, which the string comparison relies
  // on.
  event.payload = Json::array({"joining", Json{{"id", 9}, {"name", nullptr}, {"qf_players", Json::array()}}});
  EXPECT_EQ(event.Encode(), R"(27["joining",{"id":9,"name":null,"qf_players":[]}])");

  const auto roundTrip = SocketIoPacket::Decode(event.Encode());
  ASSERT_TRUE(roundTrip.packet);
  EXPECT_EQ(roundTrip.packet->payload, event.payload);

  SocketIoPacket leave;
  leave.type = Type::Disconnect;
  leave.nameSpace = "/admin";
  // The comma closes the namespace even when nothing comes after it.
  EXPECT_EQ(leave.Encode(), "1/admin,");
}

}  // namespace
}  // namespace engine::net
