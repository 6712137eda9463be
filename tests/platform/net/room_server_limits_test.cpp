// What one client can make the room server hold or send: each limit refuses at its threshold
// with an answer, the refusal is logged, and the honest player in the same room still hears
// its room. Also the paced state for late joiners, join timeouts, wrapped sequences, names and
// the shutdown drain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net/room_server_core.h"
#include "rooms_fixture.h"

namespace cc::net {
namespace {

constexpr PeerId kHonestOwner = 1;
constexpr PeerId kHonestViewer = 2;
constexpr PeerId kHostile = 3;

// The honest owner's car streams one state; true when the honest viewer received it.
bool HonestStateArrives(Rooms& r, std::uint32_t car, std::uint32_t sequence) {
  // The inbox keeps earlier states too, so only the last one is compared. The sequence must be
  // newer than what this car sent before, or the server drops the state as stale.
  r.Send(kHonestOwner, SendStream{car, sequence, {1, 2, 3}});
  const auto states = r.Got<StreamDelivered>(kHonestViewer);
  return !states.empty() && states.back().sequence == sequence;
}

std::size_t Refusals(const Rooms& r, Refusal why) {
  return r.server.Stats().refused[static_cast<std::size_t>(why)];
}

// One row of the table. set runs before the server is built and flood runs once the three players
// are in, so a limit also has to leave room for the honest setup.
struct LimitCase {
  const char* name;
  std::function<void(RoomServerLimits&)> set;
  // Pushes the hostile client (joined in the honest players' room, time at r.now) one step
  // past the limit; returns after the step that must be refused.
  std::function<void(Rooms&)> flood;
  // Refusal::Count marks the two throttling rows: they have no refusal counter of their own, and
  // flood checks droppedThrottled instead.
  Refusal refusal;
  // Where this is false the refused peer is a newcomer such as 10 or 22, not kHostile, so flood
  // itself looks for Refused and the closed connection.
  bool answeredWithDenied;  // else Refused, and the connection closes
};

TEST(RoomServerLimits, EachLimitRefusesAtItsThresholdAndTheHonestPlayerStillHearsItsRoom) {
  const std::string bigText(kMaxTextValueBytes, 'x');
  const std::vector<LimitCase> cases = {
      {"objects per player", [](RoomServerLimits& l) { l.objectsPerPlayer = 3; },
       [](Rooms& r) {
         for (int i = 0; i < 3; ++i) ASSERT_NE(r.CreateCar(kHostile), 0u);
         EXPECT_EQ(r.CreateCar(kHostile), 0u);
       },
       Refusal::ObjectsPerPlayer, true},
      {"kept calls per object", [](RoomServerLimits& l) { l.keptCallsPerObject = 2; },
       [](Rooms& r) {
         const std::uint32_t car = r.CreateCar(kHostile);
         // Calls 0 and 1 fill the limit of two and the third is refused, so bufferedCalls stays at
         // 2.
         for (int i = 0; i < 3; ++i) r.Send(kHostile, CallRpc{car, RpcTarget::AllBuffered, "RPC_X", {std::int32_t{i}}});
         EXPECT_EQ(r.server.Stats().bufferedCalls, 2u);
       },
       Refusal::KeptCallsPerObject, true},
      {"kept calls per room", [](RoomServerLimits& l) { l.keptCallsPerRoom = 5; },
       [](Rooms& r) {
         // Three cars with two calls each make six. The sixth passes the room's five although its
         // own car holds only one call, which shows that the count runs over the whole room.
         for (int c = 0; c < 3; ++c) {
           const std::uint32_t car = r.CreateCar(kHostile);
           for (int i = 0; i < 2; ++i) r.Send(kHostile, CallRpc{car, RpcTarget::AllBuffered, "RPC_X", {}});
         }
         EXPECT_EQ(r.server.Stats().bufferedCalls, 5u);
       },
       Refusal::KeptCallsPerRoom, true},
      {"kept bytes per room (creation data)", [](RoomServerLimits& l) { l.keptBytesPerRoom = 9400; },
       [&bigText](Rooms& r) {
         // A big text is about 4 KB: two creations come to some 8 KB and fit under 9400, while a
         // third would bring the room to about 12 KB.
         for (int i = 0; i < 2; ++i) ASSERT_NE(r.CreateCar(kHostile, {bigText}), 0u);
         EXPECT_EQ(r.CreateCar(kHostile, {bigText}), 0u);
         EXPECT_LE(r.server.Stats().keptBytes, 9400u);
       },
       Refusal::KeptBytesPerRoom, true},
      {"kept bytes per room (kept calls)", [](RoomServerLimits& l) { l.keptBytesPerRoom = 9400; },
       [&bigText](Rooms& r) {
         const std::uint32_t car = r.CreateCar(kHostile);
         // The car has no creation data here, so the kept calls alone use up the bytes: two big
         // texts fit and the third does not.
         for (int i = 0; i < 3; ++i) r.Send(kHostile, CallRpc{car, RpcTarget::AllBuffered, "RPC_X", {bigText}});
         EXPECT_EQ(r.server.Stats().bufferedCalls, 2u);
       },
       Refusal::KeptBytesPerRoom, true},
      {"rooms per process", [](RoomServerLimits& l) { l.rooms = 2; },
       [](Rooms& r) {
         // The honest players' room is the first of the two allowed. Peer 9 opens the second, so
         // peer 10 is the first to ask for one too many.
         r.server.Connected(9, "10.0.0.9", r.now);
         r.Send(9, JoinRoom{kProtocolVersion, "opener", "second room", 0});
         EXPECT_TRUE(r.Got<Refused>(9).empty());
         r.server.Connected(10, "10.0.0.10", r.now);
         r.Send(10, JoinRoom{kProtocolVersion, "opener", "third room", 0});
         EXPECT_EQ(r.Got<Refused>(10).size(), 1u);
         EXPECT_TRUE(r.IsClosed(10));
       },
       Refusal::Rooms, false},
      {"connections per address", [](RoomServerLimits& l) { l.connectionsPerAddress = 2; },
       [](Rooms& r) {
         r.server.Connected(20, "10.9.9.9", r.now);
         r.server.Connected(21, "10.9.9.9", r.now);
         r.server.Connected(22, "10.9.9.9", r.now);
         // Connected was called on the server directly, so its answers stay there until Pump
         // collects them.
         r.Pump();
         EXPECT_FALSE(r.IsClosed(21));
         EXPECT_EQ(r.Got<Refused>(22).size(), 1u);
         EXPECT_TRUE(r.IsClosed(22));
         // Peers 20 and 21 held the two places. With 20 gone only 21 counts, and 23 becomes the
         // second again.
         r.server.Disconnected(20);
         r.server.Disconnected(22);  // as the transport reports once the refusal is out
         r.server.Connected(23, "10.9.9.9", r.now);  // a place came free
         r.Pump();
         EXPECT_FALSE(r.IsClosed(23));
       },
       Refusal::ConnectionsPerAddress, false},
      {"messages per second", [](RoomServerLimits& l) { l.messagesPerSecond = 10; l.messageBurst = 20; },
       [](Rooms& r) {
         const std::uint32_t car = r.CreateCar(kHostile);  // the join and this: two of the twenty
         // The clock stands still, so nothing refills: 20 less the two already spent leaves 18,
         // and 25 states lose the last 7.
         for (std::uint32_t i = 1; i <= 25; ++i) r.Send(kHostile, SendStream{car, i, {0}});
         EXPECT_EQ(r.server.Stats().droppedThrottled, 7u);
         r.now += 1;  // ten more a second
         r.Send(kHostile, SendStream{car, 100, {0}});
         EXPECT_EQ(r.server.Stats().droppedThrottled, 7u) << "the rate comes back";
       },
       Refusal::Count, true},
      {"bytes per second", [](RoomServerLimits& l) { l.bytesPerSecond = 1000; l.byteBurst = 0; },
       [&bigText](Rooms& r) {
         // The burst is never below the largest message: sixteen big texts fit once, not twice.
         const std::uint32_t car = r.CreateCar(kHostile);
         NetValues big(kMaxValues, NetValue{bigText});
         // The target is All, not AllBuffered, so the room does not keep these calls and only the
         // byte rate can stop the second one.
         r.Send(kHostile, CallRpc{car, RpcTarget::All, "RPC_X", big});
         r.Send(kHostile, CallRpc{car, RpcTarget::All, "RPC_X", big});
         EXPECT_EQ(r.server.Stats().droppedThrottled, 1u);
       },
       Refusal::Count, true},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RoomServerLimits limits;
    c.set(limits);
    // A fresh server for each row starts its counters at zero, which is why exact counts can be
    // expected below.
    Rooms r(limits);
    r.Join(kHonestOwner, "owner");
    r.Join(kHonestViewer, "viewer");
    const std::uint32_t honestCar = r.CreateCar(kHonestOwner);
    r.Join(kHostile, "hostile");
    // Taken after the setup, so that lines logged for the joins do not pass for the logged
    // refusal.
    const std::size_t logBefore = r.log.size();
    c.flood(r);
    if (c.refusal != Refusal::Count) {
      EXPECT_EQ(Refusals(r, c.refusal), 1u);
    }
    if (c.answeredWithDenied) {
      // Exactly one, even for the throttled row that loses seven messages: repeated drops do not
      // each send an answer.
      EXPECT_EQ(r.Got<Denied>(kHostile).size(), 1u) << "answered once, where the client waits";
    }
    EXPECT_GT(r.log.size(), logBefore) << "the refusal is logged";
    // Runs after the flood on a car made before it. Sequence 1 is accepted because that car has
    // sent no state yet.
    EXPECT_TRUE(HonestStateArrives(r, honestCar, 1));
    EXPECT_TRUE(r.Got<Refused>(kHonestViewer).empty());
  }
}

TEST(RoomServerLimits, ALateJoinerIsSentTheRoomOnlyAsFastAsItAcknowledges) {
  RoomServerLimits limits;
  limits.joinWindowBytes = 0;  // raised to the largest message
  // The next limits are raised so that only the join window is at work: 40 cars of about 8 KB need
  // some 320 KB, under the 1 MiB kept per room, 40 is under 64 objects, and 4 MiB of burst lets
  // the owner create them without the clock moving.
  limits.keptBytesPerRoom = 1 << 20;
  limits.objectsPerPlayer = 64;
  limits.bytesPerSecond = limits.byteBurst = 1 << 22;
  Rooms r(limits);
  r.Join(kHonestOwner, "owner");
  const std::string bigText(kMaxTextValueBytes, 'x');
  std::uint32_t car = 0;
  for (int i = 0; i < 40; ++i) car = r.CreateCar(kHonestOwner, {bigText, bigText});  // ~8 KB each
  const std::size_t kept = r.server.Stats().keptBytes;
  // The pacing can only be seen if the room is far larger than one window; otherwise it would go
  // out at once and the checks below would prove nothing.
  ASSERT_GT(kept, 4 * kMaxMessageBytes);

  r.Join(kHonestViewer, "late");
  // The Welcome is sent besides the window, so its encoded size is taken off wherever bytes are
  // compared or acknowledged.
  const std::size_t welcomeBytes = Encode(Welcome{2, "Город"}).size();
  EXPECT_LE(r.bytesTo[kHonestViewer], welcomeBytes + kMaxMessageBytes) << "no more than the window unacknowledged";
  EXPECT_TRUE(r.Got<Ready>(kHonestViewer).empty());

  // Meanwhile the room goes on: a state is not queued for the joiner, a new call waits behind.
  r.Send(kHonestOwner, SendStream{car, 1, {1}});
  r.Send(kHonestOwner, CallRpc{car, RpcTarget::All, "RPC_PlaySiren", {std::int32_t{2}}});
  EXPECT_TRUE(r.Got<RpcDelivered>(kHonestViewer).empty());

  // Each pass acknowledges the total received so far after the Welcome, not just the newest part,
  // and may release at most one more window. The cap of 100 turns a stalled join into a failure
  // instead of an endless loop.
  for (int round = 0; round < 100 && r.Got<Ready>(kHonestViewer).empty(); ++round) {
    const std::size_t before = r.bytesTo[kHonestViewer];
    r.Send(kHonestViewer, Acknowledge{static_cast<std::uint32_t>(before - welcomeBytes)});
    EXPECT_LE(r.bytesTo[kHonestViewer] - before, kMaxMessageBytes);
  }
  ASSERT_EQ(r.Got<Ready>(kHonestViewer).size(), 1u);
  EXPECT_EQ(r.Got<ObjectCreated>(kHonestViewer).size(), 40u);
  const std::vector<Message>& inbox = r.inbox[kHonestViewer];
  ASSERT_TRUE(std::holds_alternative<RpcDelivered>(inbox.back())) << "the call made meanwhile comes after Ready";
  // The state sent during the join was dropped for this player, not delayed: a later state
  // replaces it, while a call would be lost for good.
  EXPECT_TRUE(r.Got<StreamDelivered>(kHonestViewer).empty());

  // A joiner that never acknowledges holds the window and no more, and goes after the timeout.
  r.Join(kHostile, "silent");
  EXPECT_LE(r.bytesTo[kHostile], welcomeBytes + kMaxMessageBytes);
  // The clock reaches half the timeout and then one and a half times it, so the two checks lie
  // clearly on either side of the limit.
  r.Advance(limits.joinTimeoutSeconds / 2);
  EXPECT_FALSE(r.IsClosed(kHostile));
  r.Advance(limits.joinTimeoutSeconds);
  EXPECT_TRUE(r.IsClosed(kHostile));
  EXPECT_EQ(Refusals(r, Refusal::JoinStalled), 1u);
  EXPECT_EQ(r.server.Stats().joiningPlayers, 0u);
}

TEST(RoomServerLimits, ConnectionsThatDoNotJoinAreDroppedAfterTheJoinTimeout) {
  RoomServerLimits limits;
  limits.joinTimeoutSeconds = 5;
  Rooms r(limits);
  r.server.Connected(7, "10.1.1.1", 0);
  r.Join(8, "joined");
  r.Advance(4.9);
  EXPECT_TRUE(r.closed.empty());
  // Peer 7 connected at 0, so 4.9 s is still inside the five and 5.3 s is past them. Peer 8 has
  // joined and must not appear in closed.
  r.Advance(0.4);
  EXPECT_EQ(r.closed, std::vector<PeerId>{7});
  EXPECT_EQ(r.Got<Refused>(7).at(0).reason, "no join within 5 s");
}

TEST(RoomServerLimits, ASequenceThatWrapsKeepsFlowingAndOlderOnesStayStale) {
  Rooms r;
  r.Join(kHonestOwner, "owner");
  r.Join(kHonestViewer, "viewer");
  const std::uint32_t car = r.CreateCar(kHonestOwner);
  // The first four each go one step forward through the wrap. 0xFFFFFFF0 is 17 steps behind 1, and
  // the second 1 is a repeat, so both are dropped; 2 flows again.
  for (std::uint32_t sequence : {0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 1u, 0xFFFFFFF0u, 1u, 2u})
    r.Send(kHonestOwner, SendStream{car, sequence, {0}});
  std::vector<std::uint32_t> relayed;
  for (const StreamDelivered& s : r.Got<StreamDelivered>(kHonestViewer)) relayed.push_back(s.sequence);
  EXPECT_EQ(relayed, (std::vector<std::uint32_t>{0xFFFFFFFEu, 0xFFFFFFFFu, 0u, 1u, 2u}));
  // Unsigned subtraction wraps: 5 - 0xFFFFFFFA is 11, a short way forward, so 5 is the later one
  // even though it is the smaller number.
  EXPECT_TRUE(SequenceAfter(5, 0xFFFFFFFAu));
  EXPECT_FALSE(SequenceAfter(0xFFFFFFFAu, 5));
}

TEST(RoomServerLimits, NamesAreCutOnACharacterAndLoseInvisibleCharacters) {
  struct Case {
    std::string given, kept;
  } cases[] = {
      {"Азиз\u202Eevil", "Азизevil"},          // right-to-left override
      {"Dil\u200Bnoza\u2066\u2069", "Dilnoza"},  // zero-width space, isolates
      {"\uFEFF\u200FИгрок\u061C", "Игрок"},
      {std::string(11, 'a') + "ЖЖЖЖЖЖЖ", std::string(11, 'a') + "ЖЖЖЖЖЖ"},  // 24 bytes, not a broken Ж
  };
  // In the last case eleven a's and six two-byte letters make 23 bytes. A seventh letter would end
  // at byte 25, past the limit of 24, so it goes whole and one byte stays unused.
  for (const Case& c : cases) EXPECT_EQ(CleanPlayerText(c.given, kMaxNicknameBytes), c.kept) << c.given;

  // A name longer than the room keeps is cut, not refused without an answer.
  Rooms r;
  r.server.Connected(1, "10.0.0.1", 0);
  std::string longName;
  // Sixty two-byte letters make 120 bytes. The exact size expected below holds only while
  // kMaxRoomBytes is even, since the cut never splits a letter.
  for (int i = 0; i < 60; ++i) longName += "Ш";
  r.Send(1, JoinRoom{kProtocolVersion, longName, longName, 0});
  ASSERT_EQ(r.Got<Welcome>(1).size(), 1u);
  EXPECT_EQ(r.Got<Welcome>(1)[0].room.size(), kMaxRoomBytes);
  EXPECT_EQ(r.Got<Ready>(1).size(), 1u);
}

TEST(RoomServerLimits, ADrainTellsEveryPlayerRefusesJoinsAndEndsWhenRoomsEmptyOrTimeIsUp) {
  Rooms r;
  r.Join(1, "a");
  r.Join(2, "b");
  r.server.Connected(3, "10.0.0.3", 0);
  r.server.BeginDrain(30, 0);
  r.Pump();
  EXPECT_EQ(r.Got<ShuttingDown>(1).at(0).seconds, 30);
  EXPECT_EQ(r.Got<ShuttingDown>(2).size(), 1u);
  EXPECT_TRUE(r.IsClosed(3)) << "a connection that has not joined goes at once";
  r.server.Connected(4, "10.0.0.4", 1);
  r.Pump();
  EXPECT_EQ(r.Got<Refused>(4).at(0).reason, "the server is shutting down");
  EXPECT_FALSE(r.server.Drained());
  r.server.Disconnected(1);
  EXPECT_FALSE(r.server.Drained());
  r.server.Disconnected(2);
  EXPECT_TRUE(r.server.Drained()) << "the last player left";

  Rooms stuck;
  stuck.Join(1, "stays");
  stuck.server.BeginDrain(30, 0);
  // At 29 s of the 30 the player still holds the drain open; at 31 s it counts as finished
  // although that player never left.
  stuck.Advance(29);
  EXPECT_FALSE(stuck.server.Drained());
  stuck.Advance(2);
  EXPECT_TRUE(stuck.server.Drained()) << "the drain time is up";
}

TEST(RoomServerLimits, TheLogRateIsSharedByTheWholeProcess) {
  RoomServerLimits limits;
  limits.connectionsPerAddress = 1;
  Rooms r(limits);
  // 300 reconnects, each refused: the log takes its burst, then holds the rest back.
  for (PeerId peer = 1; peer <= 300; ++peer) {
    // Peer 1000 takes the address's only place, so each following peer is refused. Both leave
    // again before the next pass, and time stays at 0, so the log's allowance does not refill.
    r.server.Connected(1000, "10.2.2.2", 0);
    r.server.Connected(peer, "10.2.2.2", 0);
    r.server.Disconnected(peer);
    r.server.Disconnected(1000);
  }
  EXPECT_LE(r.log.size(), static_cast<std::size_t>(RoomServerLog::kBurst));
  EXPECT_GT(r.server.Stats().logLinesHeldBack, 150u);
  // Ten seconds let the log write again. The first new line must report what was held back, before
  // anything about the new player.
  r.now = 10;
  const std::size_t before = r.log.size();
  r.Join(5000, "later");
  ASSERT_GT(r.log.size(), before);
  EXPECT_NE(r.log[before].find("lines held back"), std::string::npos) << r.log[before];
}

}  // namespace
}  // namespace cc::net
