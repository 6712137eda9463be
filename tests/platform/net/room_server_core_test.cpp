// The rooms: who hears what, what a late joiner is told, and what is dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/net/room_server_core.h"
#include "rooms_fixture.h"

namespace cc::net {
namespace {

TEST(RoomServerCore, ALateJoinerLearnsTheRoomAsItStandsThenIsReady) {
  Rooms r;
  r.Join(1, "Азиз");
  r.Send(1, CreateObject{1, "Car", {}, {0, 0, 0, 1}, {}});
  const std::uint32_t car = r.Got<ObjectCreated>(1).at(0).objectId;
  r.Send(1, CallRpc{car, RpcTarget::AllBuffered, "RPC_ApplyCustomization", {std::string("{}")}});
  r.Send(1, CallRpc{car, RpcTarget::All, "RPC_PlaySiren", {std::int32_t{1}}});
  r.Send(1, CallRpc{car, RpcTarget::AllBuffered, "RPC_PlaySiren", {std::int32_t{2}}});
  ASSERT_EQ(r.Got<RpcDelivered>(1).size(), 3u) << "the sender hears its own calls";

  r.Join(2, "  Dilnoza\n");
  const std::vector<Message>& late = r.inbox[2];
  ASSERT_EQ(late.size(), 6u);
  EXPECT_TRUE(std::holds_alternative<Welcome>(late[0]));
  EXPECT_EQ(std::get<PlayerJoined>(late[1]).nickname, "Азиз");
  EXPECT_EQ(std::get<ObjectCreated>(late[2]).objectId, car);
  EXPECT_EQ(std::get<RpcDelivered>(late[3]).method, "RPC_ApplyCustomization");
  EXPECT_EQ(std::get<std::int32_t>(std::get<RpcDelivered>(late[4]).args[0]), 2) << "kept calls come in their order";
  EXPECT_TRUE(std::holds_alternative<Ready>(late[5]));
  EXPECT_EQ(r.Got<PlayerJoined>(1).back().nickname, "Dilnoza") << "names are cleaned before anyone sees them";
}

TEST(RoomServerCore, OnlyTheOwnerMayCallStreamOrRemoveAndStaleStateIsDropped) {
  Rooms r;
  r.Join(1, "owner");
  r.Join(2, "other");
  r.Send(1, CreateObject{1, "Car", {}, {0, 0, 0, 1}, {}});
  const std::uint32_t car = r.Got<ObjectCreated>(1).at(0).objectId;
  r.inbox.clear();

  r.Send(2, CallRpc{car, RpcTarget::AllBuffered, "RPC_ApplyCustomization", {std::string("{\"paint\":0}")}});
  r.Send(2, SendStream{car, 1, {1}});
  r.Send(2, DestroyObject{car});
  EXPECT_TRUE(r.inbox[1].empty()) << "nothing of another player's making reaches the owner";
  EXPECT_EQ(r.server.Stats().droppedNotOwner, 3u);
  EXPECT_EQ(r.server.Stats().bufferedCalls, 0u);
  EXPECT_FALSE(r.log.empty());

  r.Send(1, SendStream{car, 5, {5}});
  r.Send(1, SendStream{car, 4, {4}});  // arrives late
  r.Send(1, SendStream{car, 5, {5}});  // arrives twice
  r.Send(1, SendStream{car, 6, {6}});
  const auto states = r.Got<StreamDelivered>(2);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].sequence, 5u);
  EXPECT_EQ(states[1].sequence, 6u);
  EXPECT_TRUE(r.Got<StreamDelivered>(1).empty()) << "the owner is not sent its own state";
  EXPECT_EQ(r.server.Stats().droppedStale, 2u);
}

TEST(RoomServerCore, AnOwnerLeavingTakesItsObjectsAndTheirKeptCalls) {
  Rooms r;
  r.Join(1, "leaver");
  r.Join(2, "stayer");
  r.Send(1, CreateObject{1, "Car", {}, {0, 0, 0, 1}, {}});
  const std::uint32_t car = r.Got<ObjectCreated>(1).at(0).objectId;
  r.Send(1, CallRpc{car, RpcTarget::AllBuffered, "RPC_ApplyCustomization", {}});
  r.server.Disconnected(1);
  r.Pump();
  EXPECT_EQ(r.Got<ObjectDestroyed>(2).at(0).objectId, car);
  EXPECT_EQ(r.Got<PlayerLeft>(2).at(0).playerId, 1u);
  EXPECT_EQ(r.server.Stats().objects, 0u);
  EXPECT_EQ(r.server.Stats().bufferedCalls, 0u);

  r.Join(3, "newcomer");
  EXPECT_TRUE(r.Got<ObjectCreated>(3).empty());
  EXPECT_TRUE(r.Got<RpcDelivered>(3).empty());
  r.server.Disconnected(2);
  r.server.Disconnected(3);
  EXPECT_EQ(r.server.Stats().rooms, 0u) << "an empty room closes";
}

TEST(RoomServerCore, FullRoomsOtherVersionsAndBadBytesAreRefused) {
  RoomServerLimits limits;
  limits.roomSize = 2;
  Rooms r(limits);
  r.Join(1, "a", 1);  // asking for a room of one locks nobody out: the size is the server's
  r.Join(2, "b", 1);
  r.Join(3, "c", 64);
  EXPECT_TRUE(r.Got<Refused>(2).empty());
  EXPECT_EQ(r.Got<Refused>(3).at(0).reason, "the room is full");
  EXPECT_TRUE(r.IsClosed(3)) << "a refused join frees its connection";
  r.server.Connected(4, "10.0.0.4");
  r.Send(4, JoinRoom{99, "d", "Город", 8});
  EXPECT_FALSE(r.Got<Refused>(4).empty());
  r.server.Received(1, std::vector<std::uint8_t>{5, 1, 2});
  r.server.Received(4, Encode(CreateObject{}));  // not in a room
  r.Pump();
  EXPECT_EQ(r.server.Stats().droppedUndecodable, 1u);
  EXPECT_EQ(r.server.Stats().objects, 0u);
}

}  // namespace
}  // namespace cc::net
