// The room messages' binary form: every kind reads back as written, and damaged or hostile
// bytes are refused whole with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/net/net_message.h"

namespace cc::net {
namespace {

std::vector<std::uint8_t> Bytes(const Message& m) { return Encode(m); }

TEST(NetMessage, EveryKindReadsBackAsWritten) {
  CreateObject create{7, "Car", {1, 2, 3}, {0, 0.7071f, 0, 0.7071f}, {true, std::int32_t{-5}, 2.5f, std::string("{}")}};
  const std::vector<Message> messages = {
      JoinRoom{kProtocolVersion, "Азиз", "Город", 8},
      create,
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
  };
  for (const Message& m : messages) {
    const auto bytes = Bytes(m);
    const auto decoded = Decode(bytes);
    ASSERT_TRUE(decoded.ok()) << "kind " << m.index() << ": " << decoded.error();
    EXPECT_EQ(decoded.value().index(), m.index());
    EXPECT_EQ(Encode(decoded.value()), bytes) << "kind " << m.index();
  }
  const auto call = Decode(Bytes(messages[3]));
  EXPECT_EQ(std::get<CallRpc>(call.value()).method, "RPC_ApplyCustomization");
  EXPECT_FLOAT_EQ(std::get<float>(std::get<CallRpc>(call.value()).args[1]), 1.1f);
}

TEST(NetMessage, DamagedAndHostileBytesAreRefusedWhole) {
  const auto join = Bytes(JoinRoom{kProtocolVersion, "Азиз", "Город", 8});
  std::vector<std::uint8_t> truncated(join.begin(), join.end() - 2);
  std::vector<std::uint8_t> trailing = join;
  trailing.push_back(0);
  std::vector<std::uint8_t> longName = {1, 2, 44, 1};  // a 300-byte nickname
  longName.resize(4 + 300, 'a');
  longName.insert(longName.end(), {0, 0, 8});
  auto nonFinite = Bytes(CreateObject{1, "Car", {1, 2, 3}, {0, 0, 0, 1}, {}});
  const float inf = std::numeric_limits<float>::infinity();
  std::memcpy(&nonFinite[1 + 4 + 2 + 3], &inf, sizeof inf);  // position x
  auto badFlag = Bytes(RpcDelivered{1, 1, "m", {true}});
  badFlag.back() = 2;
  auto badTarget = Bytes(CallRpc{1, RpcTarget::All, "m", {}});
  badTarget[5] = 9;
  std::vector<std::uint8_t> tooMany = Bytes(RpcDelivered{1, 1, "m", {}});
  tooMany.back() = 200;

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
               {"200 arguments", tooMany}};
  for (const auto& c : cases) {
    const auto decoded = Decode(c.bytes);
    EXPECT_FALSE(decoded.ok()) << c.what;
    EXPECT_FALSE(decoded.error().empty()) << c.what;
  }
}

TEST(NetMessage, PlayerTextsAreCutCleanAndTrimmed) {
  EXPECT_EQ(CleanPlayerText("  Азиз\n\x07 ", 24), "Азиз");
  EXPECT_EQ(CleanPlayerText("ab\x1b[31mc", 24), "ab[31mc") << "escape sequences lose their control byte";
  EXPECT_EQ(CleanPlayerText("ЖЖЖЖ", 7), "ЖЖЖ") << "never cut inside a letter";
  EXPECT_EQ(CleanPlayerText("\xff\xfeok", 24), "ok") << "broken bytes are dropped";
  EXPECT_EQ(CleanPlayerText("\t\n", 24), "");
}

}  // namespace
}  // namespace cc::net
