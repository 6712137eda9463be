// The room directory against a real Redis server, started by the test on a loopback port of its
// own: servers announced and found, rooms claimed by one server only, renewed and released by
// their holder only, lost when their holder stops renewing, and names of any text kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/room_directory.h"
#include "redis_on_loopback.h"

namespace cc::net {
namespace {

using namespace std::chrono_literals;

// gtest builds a fresh fixture for each test, so every test here starts with an empty Redis of its
// own. The directory is declared after the server and is therefore destroyed first, while Redis is
// still running.
class RoomDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!redis_.Start()) GTEST_SKIP() << "redis-server is not installed (scripts/deps installs it)";
    std::string error;
    first_ = Open(error);
    ASSERT_NE(first_, nullptr) << error;
  }
  // Directories opened here share one endpoint and prefix, so two of them see the same entries, as
  // two servers would. The 60 s default outlasts these tests' short waits; only the expiry test
  // passes a shorter one.
  std::unique_ptr<RoomDirectory> Open(std::string& error, std::chrono::milliseconds ttl = 60s) {
    return RoomDirectory::Connect(redis_.endpoint(), "cc-test", ttl, error);
  }

  RedisOnLoopback redis_;
  std::unique_ptr<RoomDirectory> first_;
};

TEST_F(RoomDirectoryTest, AnnouncedServersAreListedAndTheFreestIsChosenForNewRooms) {
  std::string error;
  // Free places are capacity less load: a has 256 - 200 = 56, b has 256 - 10 = 246, c has 64 - 0 =
  // 64. So b must win although c has the lowest load, and once b is withdrawn c beats a by 64 to
  // 56.
  ASSERT_TRUE(first_->Announce({"a", "10.0.0.1:7788", 256, 200}, error)) << error;
  ASSERT_TRUE(first_->Announce({"b", "10.0.0.2:7788", 256, 10}, error)) << error;
  ASSERT_TRUE(first_->Announce({"c", "10.0.0.3:7788", 64, 0}, error)) << error;
  std::vector<DirectoryServer> servers;
  ASSERT_TRUE(first_->Servers(servers, error)) << error;
  ASSERT_EQ(servers.size(), 3u);
  // Index 1 being b relies on the list coming back in the order a, b, c.
  EXPECT_EQ(servers[1].address, "10.0.0.2:7788");
  EXPECT_EQ(servers[1].load, 10);
  EXPECT_EQ(first_->MostFreeServer(error)->id, "b");
  ASSERT_TRUE(first_->Withdraw("b", error)) << error;
  EXPECT_EQ(first_->MostFreeServer(error)->id, "c");
}

TEST_F(RoomDirectoryTest, TwoServersRacingForTheSameRoomsEndWithOneHolderEach) {
  std::string error;
  auto second = Open(error);
  ASSERT_NE(second, nullptr) << error;
  constexpr int kRooms = 200;
  std::vector<std::string> heldA(kRooms), heldB(kRooms);
  // Both threads walk the same names in the same order, to make them collide often. Each has its
  // own directory, error text and result list, so they share nothing but Redis. Claim's return
  // value is ignored because the holder it writes is what gets compared.
  auto race = [](RoomDirectory& directory, const std::string& id, std::vector<std::string>& held) {
    std::string e;
    for (int i = 0; i < kRooms; ++i) (void)directory.Claim("room" + std::to_string(i), id, held[static_cast<std::size_t>(i)], e);
  };
  std::thread a([&] { race(*first_, "server-a", heldA); });
  std::thread b([&] { race(*second, "server-b", heldB); });
  a.join();
  b.join();
  for (int i = 0; i < kRooms; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Checked first, since two empty answers would pass the equality below. The directory is then
    // asked as well, so winner, loser and stored entry must all name one server.
    ASSERT_FALSE(heldA[at].empty()) << i;
    EXPECT_EQ(heldA[at], heldB[at]) << "room" << i << " has two holders";
    std::string holder;
    ASSERT_TRUE(first_->Holder("room" + std::to_string(i), holder, error));
    EXPECT_EQ(holder, heldA[at]);
  }
  std::vector<DirectoryRoom> rooms;
  ASSERT_TRUE(first_->Rooms(rooms, error)) << error;
  EXPECT_EQ(rooms.size(), static_cast<std::size_t>(kRooms));
}

TEST_F(RoomDirectoryTest, OnlyTheHolderRenewsOrReleasesARoom) {
  std::string error, holder;
  ASSERT_TRUE(first_->Claim("Город", "a", holder, error)) << error;
  // Refusals must also leave the claim as it was: a's renewal two lines down succeeds only if b's
  // release took nothing away.
  EXPECT_FALSE(first_->Renew("Город", "b", 3, error));
  EXPECT_FALSE(first_->Release("Город", "b", error));
  ASSERT_TRUE(first_->Renew("Город", "a", 5, error)) << error;
  std::vector<DirectoryRoom> rooms;
  ASSERT_TRUE(first_->Rooms(rooms, error));
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].players, 5);
  ASSERT_TRUE(first_->Release("Город", "a", error)) << error;
  ASSERT_TRUE(first_->Claim("Город", "b", holder, error));
  EXPECT_EQ(holder, "b");
}

TEST_F(RoomDirectoryTest, AClaimNotRenewedExpiresAndAnotherServerTakesTheRoom) {
  std::string error, holder;
  // Entries made through this directory live 150 ms and nothing renews them. The fixture's own
  // directory does the looking, and asking for a holder must not prolong the claim.
  auto shortLived = Open(error, 150ms);
  ASSERT_NE(shortLived, nullptr) << error;
  ASSERT_TRUE(shortLived->Announce({"dead", "10.0.0.9:7788", 10, 0}, error));
  ASSERT_TRUE(shortLived->Claim("room", "dead", holder, error));
  // Redis drops the entry on its own clock; wait for it with a deadline, as a failover does.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Holder returns true with an empty name when nobody holds the room; false would mean the
  // question itself failed.
  do {
    ASSERT_TRUE(first_->Holder("room", holder, error)) << error;
  } while (!holder.empty() && std::chrono::steady_clock::now() < deadline);
  EXPECT_TRUE(holder.empty()) << "the claim of a server that stopped renewing never expired";
  ASSERT_TRUE(first_->Claim("room", "alive", holder, error));
  EXPECT_EQ(holder, "alive");
  std::vector<DirectoryServer> servers;
  ASSERT_TRUE(first_->Servers(servers, error));
  EXPECT_TRUE(servers.empty());
}

TEST_F(RoomDirectoryTest, RoomNamesOfAnyTextStayApartAndCannotReachOtherKeys) {
  // Texts that could go wrong as Redis keys: a space, a glob pattern, a name with the look of a
  // key, a line break that ends a protocol line, and a zero byte. That one needs its length, 3 + 1
  // + 4 = 8, or the string would stop at "nul".
  const std::vector<std::string> names = {"a b", "*", "room:server:x", "x\r\nSET evil 1", std::string("nul\0byte", 8), ""};
  std::string error, holder;
  for (const std::string& name : names) ASSERT_TRUE(first_->Claim(name, "s", holder, error)) << error;
  std::vector<DirectoryRoom> rooms;
  ASSERT_TRUE(first_->Rooms(rooms, error)) << error;
  ASSERT_EQ(rooms.size(), names.size());
  std::vector<std::string> listed;
  for (const DirectoryRoom& room : rooms) listed.push_back(room.name);
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  // Only the expected names are sorted here, so this also holds Rooms to returning them in byte
  // order.
  EXPECT_EQ(listed, expected);
  std::vector<DirectoryServer> servers;
  ASSERT_TRUE(first_->Servers(servers, error));
  EXPECT_TRUE(servers.empty()) << "a room name made a server entry";
}

// A plain TEST, without the fixture: no Redis is started, so the refusals have to come from the
// arguments alone. The exact texts matter, as a failed connection would also give a null directory
// but another reason.
TEST(RoomDirectory, AnEndpointOrPrefixThatCannotBeUsedIsRefusedWithItsReason) {
  struct Case {
    const char* endpoint;
    const char* prefix;
    const char* error;
  };
  const Case cases[] = {
      {"127.0.0.1:0", "cc", "room directory: '127.0.0.1:0' is not host:port"},
      {"127.0.0.1:x", "cc", "room directory: '127.0.0.1:x' is not host:port"},
      {":6379", "cc", "room directory: ':6379' names no host"},
      {"127.0.0.1:6379", "c*", "room directory: the key prefix takes letters, digits, '_', '-' and '.' only"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(RoomDirectory::Connect(c.endpoint, c.prefix, 60s, error), nullptr) << c.endpoint;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace cc::net
