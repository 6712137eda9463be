// The room messages' binary form: every kind reads back as written, and damaged or hostile
// bytes are refused whole with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/net_message.h"

namespace cc::net {
namespace {

std::vector<std::uint8_t> Bytes(const Message& m) { return Encode(m); }

// One message of every kind, in the order of the Message variant.
std::vector<Message> OneOfEachKind() {
  // The position in this list matters: the wire test pairs each entry with its expected bytes by
  // index, and the round-trip test takes entry 3 as the CallRpc. The Cyrillic texts make byte
  // length differ from letter count, and 70000 does not fit in 16 bits.
  return {
      JoinRoom{kProtocolVersion, "Азиз", "Город", 8},
      CreateObject{7, "Car", {1, 2, 3}, {0, 0.7071f, 0, 0.7071f}, {true, std::int32_t{-5}, 2.5f, std::string("{}")}},
      DestroyObject{9},
      CallRpc{3, RpcTarget::AllBuffered, "RPC_ApplyCustomization", {std::string("{\"paint\":1}"), 1.1f}},
      SendStream{3, 41, {1, 2, 3}},
      Welcome{12, "Город"},
      Refused{"the room is full"},
      PlayerJoined{4, "Dilnoza"},
      PlayerLeft{4},
      ObjectCreated{5, 4, 7, "Car", {1, 2, 3}, {0, 0, 0, 1}, {std::int32_t{1}}},
      ObjectDestroyed{5},
      RpcDelivered{5, 4, "RPC_PlaySiren", {std::int32_t{2}}},
      StreamDelivered{5, 4, 42, {9, 8}},
      Ready{},
      Acknowledge{70000},
      Denied{DeniedKind::Call, 3, "at most 8 kept calls per object"},
      ShuttingDown{10},
      Redirect{"Город", "10.0.0.2", 7777},
      ListRooms{},
      RoomList{{{"City", 3, 16}, {"Город", 16, 16}}},
  };
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : bytes) {
    // High half first, so the byte 0x2c becomes "2c".
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

TEST(NetMessage, EveryKindReadsBackAsWritten) {
  const std::vector<Message> messages = OneOfEachKind();
  // Fails as soon as a kind is added to the variant without an example here.
  ASSERT_EQ(messages.size(), std::variant_size_v<Message>);
  for (const Message& m : messages) {
    const auto bytes = Bytes(m);
    const auto decoded = Decode(bytes);
    ASSERT_TRUE(decoded.ok()) << "kind " << m.index() << ": " << decoded.error();
    EXPECT_EQ(decoded.value().index(), m.index());
    // Comparing the bytes of a second encoding covers all the encoded fields without needing an
    // equality operator on the messages.
    EXPECT_EQ(Encode(decoded.value()), bytes) << "kind " << m.index();
  }
  // The loop above never looks at a field's value, so one message is also checked by its contents.
  const auto call = Decode(Bytes(messages[3]));
  EXPECT_EQ(std::get<CallRpc>(call.value()).method, "RPC_ApplyCustomization");
  EXPECT_FLOAT_EQ(std::get<float>(std::get<CallRpc>(call.value()).args[1]), 1.1f);

  RoomList many;
  // The cut has to happen in Encode, because Decode refuses a list over the limit, as the
  // damaged-bytes test shows.
  many.rooms.resize(kMaxListedRooms + 36, {"r", 1, 16});
  const auto listed = Decode(Encode(many));
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_EQ(std::get<RoomList>(listed.value()).rooms.size(), kMaxListedRooms) << "a longer list is cut, not refused";
}

// The bytes on the wire, kind by kind, as every released game and server writes them: a change
// here splits players of different versions.
TEST(NetMessage, EveryKindKeepsItsBytesOnTheWire) {
  // The round trip would still pass if Encode and Decode changed together; these fixed texts would
  // not. They stand in the order of OneOfEachKind, so a new kind needs an entry at the same place
  // in both.
  const char* const expected[] = {
      "01010800d090d0b7d0b8d0b70a00d093d0bed180d0bed0b408",  // JoinRoom
      "020700000003004361720000803f0000004000004040000000008104353f000000008104353f04000101fbffffff02000020400302007b7d",  // CreateObject
      "0309000000",  // DestroyObject
      "04030000000116005250435f4170706c79437573746f6d697a6174696f6e02030b007b227061696e74223a317d02cdcc8c3f",  // CallRpc
      "0503000000290000000300010203",  // SendStream
      "200c0000000a00d093d0bed180d0bed0b4",  // Welcome
      "21100074686520726f6f6d2069732066756c6c",  // Refused
      "2204000000070044696c6e6f7a61",  // PlayerJoined
      "2304000000",  // PlayerLeft
      "2405000000040000000700000003004361720000803f00000040000040400000000000000000000000000000803f010101000000",  // ObjectCreated
      "2505000000",  // ObjectDestroyed
      "2605000000040000000d005250435f506c6179536972656e010102000000",  // RpcDelivered
      "2705000000040000002a00000002000908",  // StreamDelivered
      "28",  // Ready
      "0670110100",  // Acknowledge
      "2901030000001f006174206d6f73742038206b6570742063616c6c7320706572206f626a656374",  // Denied
      "2a0a00",  // ShuttingDown
      "2b0a00d093d0bed180d0bed0b4080031302e302e302e32611e",  // Redirect
      "07",  // ListRooms
      "2c02040043697479030010000a00d093d0bed180d0bed0b410001000",  // RoomList
  };
  const std::vector<Message> messages = OneOfEachKind();
  // Stops the test before the loop could index past the end of the shorter table.
  ASSERT_EQ(std::size(expected), messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(Hex(Bytes(messages[i])), expected[i]) << "kind " << i;
}

// Most cases start from a valid message and spoil one thing, so that a refusal points at that
// check.
TEST(NetMessage, DamagedAndHostileBytesAreRefusedWhole) {
  const auto join = Bytes(JoinRoom{kProtocolVersion, "Азиз", "Город", 8});
  // The last field is a single byte, so dropping two also cuts into the room name.
  std::vector<std::uint8_t> truncated(join.begin(), join.end() - 2);
  std::vector<std::uint8_t> trailing = join;
  trailing.push_back(0);
  // The length is low byte first: 44 + 1 * 256 = 300. The name really is that long and the
  // remaining fields follow it, so only the limit is broken.
  std::vector<std::uint8_t> longName = {1, 1, 44, 1};  // a 300-byte nickname
  longName.resize(4 + 300, 'a');
  longName.insert(longName.end(), {0, 0, 8});
  auto nonFinite = Bytes(CreateObject{1, "Car", {1, 2, 3}, {0, 0, 0, 1}, {}});
  const float inf = std::numeric_limits<float>::infinity();
  // Skips the kind (1 byte), the number (4), the text length (2) and "Car" (3), which puts x at
  // offset 10. The copy goes through memcpy because that offset need not be aligned for a float.
  std::memcpy(&nonFinite[1 + 4 + 2 + 3], &inf, sizeof inf);  // position x
  auto badFlag = Bytes(RpcDelivered{1, 1, "m", {true}});
  // The flag's value is the last byte, and only 0 and 1 are valid there.
  badFlag.back() = 2;
  auto badTarget = Bytes(CallRpc{1, RpcTarget::All, "m", {}});
  // The target follows the kind byte and the 4-byte object id, hence index 5.
  badTarget[5] = 9;
  std::vector<std::uint8_t> tooMany = Bytes(RpcDelivered{1, 1, "m", {}});
  // With no arguments the message ends in their count, so this claims 200 with nothing behind it.
  tooMany.back() = 200;
  std::vector<std::uint8_t> longList = {44, static_cast<std::uint8_t>(kMaxListedRooms + 1)};
  // Runs to kMaxListedRooms inclusive, so the entries match the count written above and the list
  // is well formed apart from its length.
  for (std::size_t i = 0; i <= kMaxListedRooms; ++i) longList.insert(longList.end(), {1, 0, 'r', 1, 0, 1, 0});
  auto shortList = Bytes(RoomList{{{"a", 1, 2}, {"b", 1, 2}}});
  shortList[1] = 3;  // says three, holds two
  auto longRoom = Bytes(Redirect{"r", "h", 1});
  // Index 1 is the low byte of the room name's length, right after the kind.
  longRoom[1] = static_cast<std::uint8_t>(kMaxRoomBytes + 1);

  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"nothing", {}},
               {"unknown kind", {99}},
               {"truncated", truncated},
               {"trailing bytes", trailing},
               {"nickname over its limit", longName},
               {"a position at infinity", nonFinite},
               {"a flag of 2", badFlag},
               {"an unknown call target", badTarget},
               {"200 arguments", tooMany},
               {"a room list over its limit", longList},
               {"a room list shorter than it says", shortList},
               {"a redirect's room name over its limit", longRoom}};
  for (const auto& c : cases) {
    const auto decoded = Decode(c.bytes);
    EXPECT_FALSE(decoded.ok()) << c.what;
    // A refusal without a reason counts as a failure too.
    EXPECT_FALSE(decoded.error().empty()) << c.what;
  }
}

TEST(NetMessage, PlayerTextsAreCutCleanAndTrimmed) {
  EXPECT_EQ(CleanPlayerText("  Азиз\n\x07 ", 24), "Азиз");
  EXPECT_EQ(CleanPlayerText("ab\x1b[31mc", 24), "ab[31mc") << "escape sequences lose their control byte";
  // The limit is in bytes: each letter here takes two, so three fill 6 of the 7 and a fourth would
  // need 8.
  EXPECT_EQ(CleanPlayerText("ЖЖЖЖ", 7), "ЖЖЖ") << "never cut inside a letter";
  // Neither 0xff nor 0xfe can occur in valid UTF-8.
  EXPECT_EQ(CleanPlayerText("\xff\xfeok", 24), "ok") << "broken bytes are dropped";
  EXPECT_EQ(CleanPlayerText("\t\n", 24), "");
}

}  // namespace
}  // namespace cc::net
