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

// The late joiner's six messages are the welcome, the player already there, the car, the two kept
// calls and the ready mark. The order matters: the car has to be known before calls on it arrive,
// and Ready closes the replay.
TEST(RoomServerCore, ALateJoinerLearnsTheRoomAsItStandsThenIsReady) {
  Rooms r;
  r.Join(1, "Азиз");
  r.Send(1, CreateObject{1, "Car", {}, {0, 0, 0, 1}, {}});
  const std::uint32_t car = r.Got<ObjectCreated>(1).at(0).objectId;
  // Three calls go out live but only the two AllBuffered ones are kept. The siren with argument 1
  // is sent to All, so the newcomer gets the siren with argument 2 straight after the
  // customization.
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
  // Emptied so that whatever turns up in the owner's inbox below can only come from the other
  // player's attempts.
  r.inbox.clear();

  // One call, one state and one removal, each on a car that player 2 does not own: three drops in
  // the count, and the AllBuffered call must not be kept for later joiners either.
  r.Send(2, CallRpc{car, RpcTarget::AllBuffered, "RPC_ApplyCustomization", {std::string("{\"paint\":0}")}});
  r.Send(2, SendStream{car, 1, {1}});
  r.Send(2, DestroyObject{car});
  EXPECT_TRUE(r.inbox[1].empty()) << "nothing of another player's making reaches the owner";
  EXPECT_EQ(r.server.Stats().droppedNotOwner, 3u);
  EXPECT_EQ(r.server.Stats().bufferedCalls, 0u);
  EXPECT_FALSE(r.log.empty());

  // A state passes only if its number is above the last one accepted. After 5, the 4 is older and
  // the second 5 is equal, so both are dropped as stale; 6 passes. The viewer gets 5 and 6, and
  // numbering need not start at 1.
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
  // Disconnected was called on the server directly, so its messages have to be pumped out before
  // the inboxes are read.
  r.Pump();
  EXPECT_EQ(r.Got<ObjectDestroyed>(2).at(0).objectId, car);
  EXPECT_EQ(r.Got<PlayerLeft>(2).at(0).playerId, 1u);
  EXPECT_EQ(r.server.Stats().objects, 0u);
  EXPECT_EQ(r.server.Stats().bufferedCalls, 0u);

  // A newcomer is the real test of the cleanup: a kept call left behind would be replayed for a
  // car that is gone.
  r.Join(3, "newcomer");
  EXPECT_TRUE(r.Got<ObjectCreated>(3).empty());
  EXPECT_TRUE(r.Got<RpcDelivered>(3).empty());
  // Player 1 has already left, so these two are the last; the room has to survive until the second
  // of them goes.
  r.server.Disconnected(2);
  r.server.Disconnected(3);
  EXPECT_EQ(r.server.Stats().rooms, 0u) << "an empty room closes";
}

TEST(RoomServerCore, FullRoomsOtherVersionsAndBadBytesAreRefused) {
  RoomServerLimits limits;
  // With two places the third join is refused, though it asks for a room of 64, and the second
  // gets in, though both of the first two asked for a room of one.
  limits.roomSize = 2;
  Rooms r(limits);
  r.Join(1, "a", 1);  // asking for a room of one locks nobody out: the size is the server's
  r.Join(2, "b", 1);
  r.Join(3, "c", 64);
  EXPECT_TRUE(r.Got<Refused>(2).empty());
  EXPECT_EQ(r.Got<Refused>(3).at(0).reason, "the room is full");
  EXPECT_TRUE(r.IsClosed(3)) << "a refused join frees its connection";
  r.server.Connected(4, "10.0.0.4");
  // Version 99 stands for a client of another protocol. Being refused, peer 4 is in no room, which
  // the CreateObject below relies on.
  r.Send(4, JoinRoom{99, "d", "Город", 8});
  EXPECT_FALSE(r.Got<Refused>(4).empty());
  // These bytes do not decode, while the CreateObject after them does and is dropped for another
  // reason. So the undecodable count is 1, not 2, and no object exists.
  r.server.Received(1, std::vector<std::uint8_t>{5, 1, 2});
  r.server.Received(4, Encode(CreateObject{}));  // not in a room
  r.Pump();
  EXPECT_EQ(r.server.Stats().droppedUndecodable, 1u);
  EXPECT_EQ(r.server.Stats().objects, 0u);
}

}  // namespace
}  // namespace cc::net

namespace cc::net {
namespace {

// With a directory, a join for a room not open here waits for its word: here, another server
// (the player is told where and let go), or refused; joins for a room open here go straight in.
TEST(RoomServerCore, AJoinForARoomNotOpenHereWaitsForTheDirectorysWord) {
  Rooms r;
  // Switched on before the first join; without it player 1 would open the room at once and nothing
  // would be asked.
  r.server.PlaceRoomsThroughDirectory();
  r.Join(1, "first");
  EXPECT_TRUE(r.inbox[1].empty()) << "no answer before the directory's";
  r.Send(1, JoinRoom{kProtocolVersion, "first", "Город", 0});
  r.server.Connected(2, "10.0.0.2", r.now);
  r.Send(2, JoinRoom{kProtocolVersion, "elsewhere", "Другая", 0});
  r.server.Connected(3, "10.0.0.3", r.now);
  r.Send(3, JoinRoom{kProtocolVersion, "refused", "Третья", 0});
  // Four join messages, three requests: player 1 asked twice while waiting. Taking the requests
  // does not settle them, so all three players still count as being placed.
  const auto asked = r.server.TakePlacementRequests();
  ASSERT_EQ(asked.size(), 3u) << "a second join while waiting is not asked again";
  EXPECT_EQ(asked[0].room, "Город");
  EXPECT_EQ(r.server.Stats().placingPlayers, 3u);

  // One answer of each kind: Here opens the room and lets the player in, Elsewhere carries the
  // host and port for the redirect, and Refuse carries the text the player is shown. The last two
  // also close the connection.
  r.server.Place(1, {Placement::Kind::Here, {}, 0, {}}, r.now);
  r.server.Place(2, {Placement::Kind::Elsewhere, "10.0.0.12", 7790, {}}, r.now);
  r.server.Place(3, {Placement::Kind::Refuse, {}, 0, "the room directory is not answering; try again"}, r.now);
  r.server.Place(9, {Placement::Kind::Here, {}, 0, {}}, r.now);  // gone meanwhile: nothing happens
  r.Pump();
  ASSERT_FALSE(r.Got<Ready>(1).empty());
  const auto redirect = r.Got<Redirect>(2);
  ASSERT_EQ(redirect.size(), 1u);
  EXPECT_EQ(redirect[0].room, "Другая");
  EXPECT_EQ(redirect[0].host, "10.0.0.12");
  EXPECT_EQ(redirect[0].port, 7790);
  EXPECT_TRUE(r.IsClosed(2));
  EXPECT_EQ(r.Got<Refused>(3).at(0).reason, "the room directory is not answering; try again");
  EXPECT_TRUE(r.IsClosed(3));

  r.Join(4, "second");
  EXPECT_FALSE(r.Got<Ready>(4).empty()) << "the room is open here now";
  EXPECT_TRUE(r.server.TakePlacementRequests().empty());
  // Read before the move below, so the single redirect is player 2's alone.
  const auto stats = r.server.Stats();
  EXPECT_EQ(stats.redirects, 1u);
  EXPECT_EQ(stats.placingPlayers, 0u);

  // The directory gave the room to another server: its players are all sent there, and the
  // closed room is reported for release.
  r.server.MoveRoom("Город", "10.0.0.13", 7791, r.now);
  r.Pump();
  EXPECT_EQ(r.Got<Redirect>(1).at(0).host, "10.0.0.13");
  EXPECT_EQ(r.Got<Redirect>(4).at(0).port, 7791);
  EXPECT_EQ(r.server.Stats().rooms, 0u);
  // The name is handed back so the claim on it can be released, even though the room closed by
  // being moved rather than by emptying.
  EXPECT_EQ(r.server.TakeClosedRooms(), std::vector<std::string>{"Город"});
}

TEST(RoomServerCore, RoomListsComeFromTheRoomsHereOrFromTheDirectoryFullestFirstAndCapped) {
  Rooms alone;
  alone.Join(1, "a", 8, "Город");
  alone.Join(2, "b", 8, "Город");
  alone.Join(3, "c", 8, "City");
  // Connected but not joined, since the list has to be available to a player still choosing a
  // room.
  alone.server.Connected(4, "10.0.0.4", alone.now);
  alone.Send(4, ListRooms{});
  const auto listed = alone.Got<RoomList>(4);
  ASSERT_EQ(listed.size(), 1u) << "answered before joining, at once";
  ASSERT_EQ(listed[0].rooms.size(), 2u);
  // Two players against one puts this room ahead of "City". The capacity is the server's 16, not
  // the 8 the players asked for.
  EXPECT_EQ(listed[0].rooms[0].room, "Город");
  EXPECT_EQ(listed[0].rooms[0].players, 2);
  EXPECT_EQ(listed[0].rooms[0].capacity, 16);
  // The clock has not moved since the first question, so this one is dropped and the count of
  // lists stays at 1. Advancing by a second lets the next through, making 2.
  alone.Send(4, ListRooms{});
  EXPECT_EQ(alone.Got<RoomList>(4).size(), 1u) << "a second question within the second is dropped";
  alone.Advance(1);
  alone.Send(4, ListRooms{});
  EXPECT_EQ(alone.Got<RoomList>(4).size(), 2u);

  Rooms directed;
  directed.server.PlaceRoomsThroughDirectory();
  directed.server.Connected(1, "10.0.0.1", 0);
  directed.Send(1, ListRooms{});
  EXPECT_TRUE(directed.inbox[1].empty());
  // With a directory the server does not answer from its own rooms: it notes who asked and stays
  // silent until AnswerRoomList is called for that peer.
  ASSERT_EQ(directed.server.TakeRoomListRequests(), std::vector<PeerId>{1});
  std::vector<RoomListEntry> many;
  // Room i has i players, so the list arrives emptiest first and must be both reversed and cut.
  // Were the cap 10, r99 down to r90 would remain and the last would have 100 - 10 = 90 players.
  // Cutting before sorting would lose the fullest rooms.
  for (int i = 0; i < 100; ++i) many.push_back({"r" + std::to_string(i), static_cast<std::uint16_t>(i), 16});
  directed.server.AnswerRoomList(1, many);
  directed.Pump();
  const auto answer = directed.Got<RoomList>(1).at(0).rooms;
  ASSERT_EQ(answer.size(), kMaxListedRooms);
  EXPECT_EQ(answer.front().room, "r99");
  EXPECT_EQ(answer.back().players, 100 - kMaxListedRooms);
}

}  // namespace
}  // namespace cc::net
