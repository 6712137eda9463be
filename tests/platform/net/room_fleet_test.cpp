// Three city-courier-server processes sharing one room directory in a Redis of the test's own,
// with scripted players on the loopback address: a room lives on one server whichever server a
// player comes through, two players opening a room at once through two servers meet in one,
// the players of a killed server are back in their room on another within five seconds, the
// rooms go on while the directory is away, and a server without the directory keeps to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "redis_on_loopback.h"
#include "scripted_player.h"
#include "server_program.h"

namespace cc::net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kClaimTtlMs = "1500";

class RoomFleet : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!redis_.Start()) GTEST_SKIP() << "redis-server is not installed (scripts/deps installs it)";
    for (auto& server : servers_) {
      server = std::make_unique<ServerProgram>();
      ASSERT_TRUE(server->Start({"--directory", redis_.endpoint(), "--claim-ttl-ms", kClaimTtlMs}));
    }
  }
  Endpoint At(std::size_t i) const { return {"127.0.0.1", servers_[i]->port}; }
  // The servers in turn, starting with the i-th.
  std::vector<Endpoint> From(std::size_t i) const {
    std::vector<Endpoint> list;
    for (std::size_t k = 0; k < servers_.size(); ++k) list.push_back(At((i + k) % servers_.size()));
    return list;
  }

  RedisOnLoopback redis_;
  std::array<std::unique_ptr<ServerProgram>, 3> servers_;
};

using Players = std::vector<std::unique_ptr<ScriptedPlayer>>;

// Steps the players until `done` or the deadline.
bool Until(const Players& players, const std::function<bool()>& done, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    for (const auto& p : players) p->Step();
    if (done()) return true;
    std::this_thread::yield();
  }
  return done();
}

// Every player in its room with its car, all on one server, each seeing the others' cars.
bool TogetherInOneRoom(const Players& players) {
  for (const auto& p : players)
    if (!p->InRoomWithCar() || !(p->at() == players.front()->at()) || p->OtherCars() != players.size() - 1) return false;
  return true;
}

std::string Where(const Players& players) {
  std::string text;
  for (const auto& p : players)
    text += p->at().text() + (p->InRoomWithCar() ? " in room, " : " not in, ") + std::to_string(p->OtherCars()) +
            " other cars; ";
  return text;
}

TEST_F(RoomFleet, JoinsThroughEachServerReachTheSameRoom) {
  Players players;
  players.push_back(std::make_unique<ScriptedPlayer>("a", "Город", From(0)));
  ASSERT_TRUE(Until(players, [&] { return players[0]->InRoomWithCar(); }, 10)) << Where(players);
  players.push_back(std::make_unique<ScriptedPlayer>("b", "Город", From(1)));
  players.push_back(std::make_unique<ScriptedPlayer>("c", "Город", From(2)));
  ASSERT_TRUE(Until(players, [&] { return TogetherInOneRoom(players); }, 10)) << Where(players);
  EXPECT_EQ(players[0]->redirects() + players[1]->redirects() + players[2]->redirects(), 2)
      << "each player through a server that does not hold the room is sent on once";

  // Any server lists the room with its players, from the directory.
  ClientConnection asking;
  std::string error;
  ASSERT_TRUE(asking.Connect("127.0.0.1", At(2).port, error));
  std::vector<RoomListEntry> listed;
  bool connected = false;
  const auto until = Clock::now() + std::chrono::seconds(10);
  auto nextAsk = Clock::now();
  while (Clock::now() < until && !(listed.size() == 1 && listed[0].players == 3)) {
    for (const auto& p : players) p->Step();
    for (ClientEvent& event : asking.Poll(1)) {
      connected = connected || event.kind == ClientEvent::Kind::Connected;
      auto m = Decode(event.bytes);
      if (event.kind == ClientEvent::Kind::Received && m.ok())
        if (const auto* list = std::get_if<RoomList>(&m.value())) listed = list->rooms;
    }
    if (connected && Clock::now() >= nextAsk) {  // the count is renewed every half second
      nextAsk = Clock::now() + std::chrono::milliseconds(200);
      asking.Send(Encode(ListRooms{}), true);
    }
  }
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].room, "Город");
  EXPECT_EQ(listed[0].players, 3);
  EXPECT_EQ(listed[0].capacity, 16);
}

TEST_F(RoomFleet, TwoPlayersOpeningOneRoomAtOnceThroughTwoServersMeetInOne) {
  for (int round = 0; round < 6; ++round) {
    const std::string room = "race-" + std::to_string(round);
    Players players;
    players.push_back(std::make_unique<ScriptedPlayer>("a", room, From(round % 3)));
    players.push_back(std::make_unique<ScriptedPlayer>("b", room, From((round + 1) % 3)));
    ASSERT_TRUE(Until(players, [&] { return TogetherInOneRoom(players); }, 10)) << room << ": " << Where(players);
    EXPECT_LE(players[0]->redirects() + players[1]->redirects(), 2) << room;
    EXPECT_LE(std::max(players[0]->redirects(), players[1]->redirects()), 1) << room << ": sent on at most once";
  }
}

TEST_F(RoomFleet, ThePlayersOfAKilledServerAreBackInTheirRoomOnAnotherWithinFiveSeconds) {
  Players players;
  players.push_back(std::make_unique<ScriptedPlayer>("a", "City", From(0)));
  ASSERT_TRUE(Until(players, [&] { return players[0]->InRoomWithCar(); }, 10)) << Where(players);
  players.push_back(std::make_unique<ScriptedPlayer>("b", "City", From(1)));
  players.push_back(std::make_unique<ScriptedPlayer>("c", "City", From(2)));
  ASSERT_TRUE(Until(players, [&] { return TogetherInOneRoom(players); }, 10)) << Where(players);
  const Endpoint holder = players[0]->at();
  for (auto& server : servers_)
    if (server->port == holder.port) server->Kill();
  const auto killed = Clock::now();
  const bool back = Until(players, [&] { return TogetherInOneRoom(players) && !(players[0]->at() == holder); }, 5);
  const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
  ASSERT_TRUE(back) << "after " << seconds << " s: " << Where(players);
  for (const auto& p : players) EXPECT_EQ(p->rejoins(), 1);
  std::printf("every player back in the room %.2f s after the kill\n", seconds);
}

TEST_F(RoomFleet, TheRoomsGoOnWhileTheDirectoryIsAwayAndAreFoundAgainWhenItIsBack) {
  Players players;
  players.push_back(std::make_unique<ScriptedPlayer>("a", "City", From(0)));
  ASSERT_TRUE(Until(players, [&] { return players[0]->InRoomWithCar(); }, 10)) << Where(players);
  players.push_back(std::make_unique<ScriptedPlayer>("b", "City", From(1)));
  ASSERT_TRUE(Until(players, [&] { return TogetherInOneRoom(players); }, 10)) << Where(players);

  const int port = redis_.port;
  redis_.Kill();
  const std::uint64_t before = players[1]->statesHeard();
  // Longer than the claims live: the room's server keeps it all the same.
  const auto until = Clock::now() + std::chrono::milliseconds(2 * std::stoi(kClaimTtlMs));
  Until(players, [&] { return !TogetherInOneRoom(players) || Clock::now() >= until; }, 10);
  ASSERT_TRUE(TogetherInOneRoom(players)) << Where(players);
  EXPECT_GT(players[1]->statesHeard(), before + 20) << "states still flow in the room";

  // The directory comes back empty; whichever server claims the room first, everyone ends up in
  // one room on one server.
  ASSERT_TRUE(redis_.Start(port));
  players.push_back(std::make_unique<ScriptedPlayer>("c", "City", From(2)));
  ASSERT_TRUE(Until(players, [&] { return TogetherInOneRoom(players); }, 10)) << Where(players);
}

TEST_F(RoomFleet, AServerWithoutTheDirectoryKeepsItsRoomsToItself) {
  ServerProgram alone;
  ASSERT_TRUE(alone.Start({}));
  const std::vector<Endpoint> onlyAlone = {{"127.0.0.1", alone.port}};
  Players players;
  players.push_back(std::make_unique<ScriptedPlayer>("a", "City", From(0)));
  players.push_back(std::make_unique<ScriptedPlayer>("b", "City", onlyAlone));
  players.push_back(std::make_unique<ScriptedPlayer>("c", "City", onlyAlone));
  ASSERT_TRUE(Until(players, [&] {
    return players[0]->InRoomWithCar() && players[1]->InRoomWithCar() && players[2]->InRoomWithCar() &&
           players[1]->OtherCars() == 1 && players[2]->OtherCars() == 1;
  }, 10)) << Where(players);
  EXPECT_EQ(players[1]->redirects() + players[2]->redirects(), 0);
  EXPECT_EQ(players[1]->at().port, alone.port);
  EXPECT_EQ(players[0]->OtherCars(), 0u) << "the fleet's room of the same name is another";
}

}  // namespace
}  // namespace cc::net
