/*
 * Checks that messages come back from bytes as they went in, and that malformed packets are turned
 * away. Two sample builders supply filled-in messages; the tests encode them, then decode the
 * bytes as they are, cut short, lengthened or altered. Hand-built packets cover faults the encoder
 * would not produce, such as a count larger than the bytes that follow it. The last part holds the
 * in-place stream reader to the verdicts of the full decoder, so a change to the stream layout has
 * to reach both.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/net/rooms/MessageCodec.h"

namespace engine::rooms {
namespace {

RpcMsg SampleRpc() {
  // The numbers are chosen to expose narrowing: 65537 would come back as 1 from a 16-bit field,
  // and -9'000'000'000 does not fit in 32 bits. The empty value sits between others, so a decoder
  // that lost its place there would misread the integer after it.
  return RpcMsg{65537, RpcTarget::AllBuffered, true, "NormalShot_RPC",
                Values{Vec3{1.5f, -2, 3}, 12.5f, std::int64_t{1}, true, std::string("Out"), Quat{0, 1, 0, 0},
                       std::monostate{}, std::int64_t{-9'000'000'000}}};
}

// Nests strings, property maps and a list inside one message, so a cut can fall inside an inner
// count, key or value as well as between fields.
JoinRandomRoomMsg SampleJoinRandom() {
  JoinRandomRoomMsg m;
  m.expectedCustomProperties = {{"GameType", std::int64_t{1}}};
  m.expectedMaxPlayers = 4;
  m.lobby = TypedLobby{"random", LobbyType::Default};
  m.useCurrentLobby = false;
  m.lobbyFilter = "random";
  m.createIfNoMatch = true;
  m.options.maxPlayers = 4;
  m.options.customProperties = {{"GameType", std::int64_t{1}}, {"Type", std::int64_t{0}}, {"RoomName", std::string("random")}};
  m.options.propertiesListedInLobby = {"GameType", "Type", "RoomName"};
  return m;
}

TEST(WireCodec, MessagesSurviveTheRoundTrip) {
  const auto rpc = Decode<RpcMsg>(Encode(SampleRpc()));
  ASSERT_TRUE(rpc);
  EXPECT_EQ(rpc->viewId, 65537u);
  EXPECT_EQ(rpc->target, RpcTarget::AllBuffered);
  EXPECT_TRUE(rpc->ranOnSender);
  EXPECT_EQ(rpc->method, "NormalShot_RPC");
  EXPECT_EQ(rpc->args, SampleRpc().args);

  const auto join = Decode<JoinRandomRoomMsg>(Encode(SampleJoinRandom()));
  ASSERT_TRUE(join);
  EXPECT_EQ(join->expectedCustomProperties, SampleJoinRandom().expectedCustomProperties);
  EXPECT_EQ(join->lobby, SampleJoinRandom().lobby);
  EXPECT_EQ(join->options.customProperties, SampleJoinRandom().options.customProperties);
  EXPECT_EQ(join->options.propertiesListedInLobby, SampleJoinRandom().options.propertiesListedInLobby);
  EXPECT_TRUE(join->createIfNoMatch);
}

// A packet and the decoder of its message.
struct EncodedSample {
  const char* name;
  std::vector<std::uint8_t> packet;
  // A plain function pointer hides the message type, which lets samples of different messages
  // share one vector.
  bool (*decodes)(std::span<const std::uint8_t>);
};

template <class Msg>
EncodedSample Sample(const char* name, const Msg& m) {
  // The lambda captures nothing, so it converts to the function pointer; each Msg gets a decoder
  // of its own.
  return {name, Encode(m), [](std::span<const std::uint8_t> p) { return Decode<Msg>(p).has_value(); }};
}

TEST(WireCodec, EveryTruncationAndAnyTrailingByteIsRejected) {
  const std::vector<EncodedSample> samples = {
      Sample("Rpc", SampleRpc()),
      Sample("JoinRandomRoom", SampleJoinRandom()),
      Sample("TimeRequest", TimeRequestMsg{1'700'000'000'123'456}),
      Sample("TimeReply", TimeReplyMsg{1'700'000'000'123'456, 86'400'000}),
      Sample("RpcEvent", RpcEventMsg{65537, 2, 86'400'000, "NormalShot_RPC", SampleRpc().args}),
  };
  for (const EncodedSample& s : samples) {
    // The whole packet has to decode first, otherwise the rejections below would prove nothing.
    ASSERT_TRUE(s.decodes(s.packet)) << s.name;
    // Starts at 0, the empty packet, and stops one byte short of the whole. This passes only while
    // every byte is needed, so an optional field at the end of a message would break it.
    for (std::size_t n = 0; n < s.packet.size(); ++n) {
      const std::span<const std::uint8_t> cut(s.packet.data(), n);
      EXPECT_FALSE(s.decodes(cut)) << s.name << " accepted when cut to " << n << " of " << s.packet.size() << " bytes";
    }
    std::vector<std::uint8_t> longer = s.packet;
    // Even a zero is refused: decoding must finish exactly at the packet's end.
    longer.push_back(0);
    EXPECT_FALSE(s.decodes(longer)) << s.name << " with a trailing byte";
  }
}

TEST(WireCodec, TimeStampsSurviveTheRoundTrip) {
  const auto request = Decode<TimeRequestMsg>(Encode(TimeRequestMsg{1'700'000'000'123'456}));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->clientTimeUs, 1'700'000'000'123'456);
  const auto reply = Decode<TimeReplyMsg>(Encode(TimeReplyMsg{-5, 86'400'000}));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->clientTimeUs, -5) << "the client's stamp comes back as it went, whatever it is";
  EXPECT_EQ(reply->serverTimeMs, 86'400'000);
  const auto event = Decode<RpcEventMsg>(Encode(RpcEventMsg{65537, 2, 86'400'000, "NormalShot_RPC", SampleRpc().args}));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->serverTimeMs, 86'400'000);
  EXPECT_EQ(event->method, "NormalShot_RPC");
  EXPECT_EQ(event->args, SampleRpc().args);
}

TEST(WireCodec, LyingFieldsAreRejected) {
  // Builds the two bytes that open a packet, version then message type. Both are valid here, so a
  // rejection has to come from the body added after them.
  const auto header = [](MessageType t) { return std::vector<std::uint8_t>{kProtocolVersion, static_cast<std::uint8_t>(t)}; };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> packet;
    bool (*decode)(const std::vector<std::uint8_t>&);
  };
  auto rpc = [](const std::vector<std::uint8_t>& p) { return Decode<RpcMsg>(p).has_value(); };
  auto hello = [](const std::vector<std::uint8_t>& p) { return Decode<HelloMsg>(p).has_value(); };
  auto leave = [](const std::vector<std::uint8_t>& p) { return Decode<LeaveRoomMsg>(p).has_value(); };
  auto props = [](const std::vector<std::uint8_t>& p) { return Decode<SetRoomPropertiesMsg>(p).has_value(); };
  auto flags = [](const std::vector<std::uint8_t>& p) { return Decode<SetRoomFlagsMsg>(p).has_value(); };

  std::vector<Case> cases;
  {
    auto p = header(MessageType::Hello);
    // Seven bits per byte, lowest first: 127 + 127 * 128 + 3 * 16384 = 65535, with no bytes after
    // it.
    p.push_back(0xff), p.push_back(0xff), p.push_back(0x03);  // string length far beyond the packet
    cases.push_back({"string longer than the packet", p, hello});
  }
  {
    auto p = header(MessageType::Hello);
    // Each 0xff says that another byte follows. Ten groups of seven bits already cover 64 bits, so
    // the eleventh is past what such a value can need.
    for (int i = 0; i < 11; ++i) p.push_back(0xff);  // varint with no end
    cases.push_back({"endless varint", p, hello});
  }
  {
    auto p = header(MessageType::LeaveRoom);
    p.push_back(2);
    cases.push_back({"bool that is neither 0 nor 1", p, leave});
  }
  {
    auto p = header(MessageType::SetRoomFlags);
    // The first flag is valid, so the decoder has to check the second one too.
    p.push_back(0), p.push_back(7);
    cases.push_back({"room flag that is neither 0 nor 1", p, flags});
  }
  {
    auto p = header(MessageType::SetRoomFlags);
    p.push_back(0);
    cases.push_back({"room flags cut short", p, flags});
  }
  {
    auto p = header(MessageType::SetRoomProperties);
    // 0xe8 gives 104 and 0x07 gives 7 * 128 = 896, together 1000.
    p.push_back(0xe8), p.push_back(0x07);  // 1000 entries in two bytes
    cases.push_back({"list count beyond the bytes left", p, props});
  }
  {
    auto p = header(MessageType::SetRoomProperties);
    // A count of 2, then two identical entries: key length 1, the letter k and a value byte of 0.
    p.insert(p.end(), {2, 1, 'k', 0, 1, 'k', 0});  // the same key twice
    cases.push_back({"duplicate property key", p, props});
  }
  {
    auto p = Encode(SampleRpc());
    // The rest of the packet stays valid, so only the version can cause the rejection.
    p[0] = kProtocolVersion + 1;
    cases.push_back({"other protocol version", p, rpc});
  }
  {
    RpcMsg m = SampleRpc();
    // With one empty value as the only argument, the packet's last byte is that value's kind,
    // which is the byte overwritten below.
    m.args = {std::monostate{}};
    auto p = Encode(m);
    p.back() = 42;  // value kind that does not exist
    cases.push_back({"unknown value kind", p, rpc});
  }
  {
    // A well-formed packet, given to the decoder of a different message: the type byte must be
    // compared, not just skipped.
    auto p = Encode(HelloMsg{"x", ""});
    cases.push_back({"header of another message", p, rpc});
  }
  for (const Case& c : cases) EXPECT_FALSE(c.decode(c.packet)) << c.what;
}

TEST(WireCodec, StreamsCheckedInPlaceAgreeWithTheFullDecoder) {
  const StreamMsg sample{65538, 77, {std::int64_t{123456789}, 0.5f, Vec3{1, 2, 3}, Quat{0, 0.7f, 0, 0.7f}, true,
                                     std::string("kitchen"), std::monostate{}}};
  const std::vector<std::uint8_t> full = Encode(sample);
  const auto view = ReadStreamInPlace(full);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->viewId, 65538u);
  EXPECT_EQ(view->sequence, 77u);
  // The event is built from the view, not from the sample, so comparing its values with the
  // sample's shows that they passed through unchanged.
  const auto event = Decode<StreamEventMsg>(EncodeStreamEvent(*view, 3, 86'400'123));
  ASSERT_TRUE(event);
  EXPECT_EQ(event->senderActor, 3);
  EXPECT_EQ(event->sequence, 77u);
  EXPECT_EQ(event->serverTimeMs, 86'400'123);
  EXPECT_EQ(event->values, sample.values);

  // Every cut and every single-byte change is judged the same way by both.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    const std::span<const std::uint8_t> cut(full.data(), n);
    // The loop includes the full size, so the intact packet is compared as well. Only acceptance
    // is compared here, not the decoded contents.
    EXPECT_EQ(ReadStreamInPlace(cut).has_value(), Decode<StreamMsg>(cut).has_value()) << "cut to " << n;
  }
  for (std::size_t i = 0; i < full.size(); ++i) {
    // These include both valid bools and the first invalid one, the largest one-byte varint
    // (0x7f), and bytes that ask for another to follow (0x80 and 0xff).
    for (std::uint8_t b : {0x00, 0x01, 0x02, 0x07, 0x7f, 0x80, 0xff}) {
      std::vector<std::uint8_t> changed = full;
      changed[i] = b;
      // Some changes still leave a valid packet, for instance a different byte inside a float, so
      // the test asks for the same verdict rather than for a rejection.
      EXPECT_EQ(ReadStreamInPlace(changed).has_value(), Decode<StreamMsg>(changed).has_value())
          << "byte " << i << " set to " << int{b};
    }
  }
}

TEST(WireCodec, IntegersKeepTheirFullRange) {
  // 63 and -64 are the ends of the signed seven-bit range, where a one-byte form is full.
  // INT64_MIN has no positive counterpart, so an encoding that simply negated it would fail.
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{63}, std::int64_t{-64}, INT64_MAX, INT64_MIN}) {
    const auto m = Decode<RoomPropertiesChangedMsg>(Encode(RoomPropertiesChangedMsg{{{"k", v}}, -5}));
    ASSERT_TRUE(m);
    EXPECT_EQ(AsInt(m->changed.at("k")), v);
    EXPECT_EQ(m->byActor, -5);
  }
}

}  // namespace
}  // namespace engine::rooms
