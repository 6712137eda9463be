// The server list as a player types it: what is taken, what is refused and why, and the
// addresses a list stands for.
#include <gtest/gtest.h>

#include "platform/net/server_list.h"

namespace cc::net {
namespace {

using Servers = std::vector<ServerAddress>;

TEST(ServerList, ListsAreReadOrRefusedWhole) {
  struct Case {
    const char* text;
    ServerListError error;
    Servers servers;
    const char* badEntry = "";
  };
  // Ports 1 and 65535 are the accepted ends, with 0 and 65536 just outside them. In
  // "a:7788,a,a:7789" the bare "a" becomes a:7788 and is dropped as a repeat, while 7789 makes
  // another server. A non-ASCII host is quoted with one '?' per byte, not per letter: 12 bytes
  // give 12 marks.
  const Case cases[] = {
      {"", ServerListError::None, {{"127.0.0.1", 7788}}},
      {" , ,", ServerListError::None, {{"127.0.0.1", 7788}}},
      {"rooms.example", ServerListError::None, {{"rooms.example", 7788}}},
      {"10.0.0.5:9000", ServerListError::None, {{"10.0.0.5", 9000}}},
      {" a.example:1 , b-2.example ,c.example:65535,", ServerListError::None,
       {{"a.example", 1}, {"b-2.example", 7788}, {"c.example", 65535}}},
      {"a:7788,a,a:7789", ServerListError::None, {{"a", 7788}, {"a", 7789}}},  // the same server once
      {"a:0", ServerListError::BadPort, {}, "a:0"},
      {"a:65536", ServerListError::BadPort, {}, "a:65536"},
      {"good:1, a:12x", ServerListError::BadPort, {}, "a:12x"},
      {"a:", ServerListError::BadPort, {}, "a:"},
      {"a:-5", ServerListError::BadPort, {}, "a:-5"},
      {"a:1:2", ServerListError::BadPort, {}, "a:1:2"},
      {":7788", ServerListError::BadHost, {}, ":7788"},
      {"ho st:1", ServerListError::BadHost, {}, "ho st:1"},
      {"-a.example", ServerListError::BadHost, {}, "-a.example"},
      {"a..example", ServerListError::BadHost, {}, "a..example"},
      {"a_b.example", ServerListError::BadHost, {}, "a_b.example"},
      {"good, \xd1\x81\xd0\xb5\xd1\x80\xd0\xb2\xd0\xb5\xd1\x80", ServerListError::BadHost, {}, "????????????"},
      {"good\n:1", ServerListError::BadHost, {}, "good?:1"},  // a control character is shown as '?'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ServerList list = ParseServerList(c.text, "127.0.0.1", 7788);
    EXPECT_EQ(list.error, c.error);
    EXPECT_EQ(list.servers, c.servers) << "a refused list gives no servers, so the caller keeps its own";
    EXPECT_EQ(list.badEntry, c.badEntry);
  }
}

TEST(ServerList, ATypedListCannotGrowPastItsCaps) {
  std::string many;
  // The bound is inclusive, so this writes one entry more than the cap. Counting from s0, the
  // entry that breaks the cap is the one numbered kMaxServerEntries.
  for (std::size_t i = 0; i <= kMaxServerEntries; ++i) many += "s" + std::to_string(i) + ",";
  const ServerList tooMany = ParseServerList(many, "127.0.0.1", 7788);
  EXPECT_EQ(tooMany.error, ServerListError::TooMany);
  EXPECT_EQ(tooMany.badEntry, "s" + std::to_string(kMaxServerEntries));

  // One byte over the limit and without a comma, so the number of entries cannot be what refuses
  // it.
  const ServerList tooLong = ParseServerList(std::string(kMaxServerListBytes + 1, 'a'), "127.0.0.1", 7788);
  EXPECT_EQ(tooLong.error, ServerListError::TooLong);
  EXPECT_LE(tooLong.badEntry.size(), 40u) << "the message quotes a readable piece, not the whole text";

  EXPECT_FALSE(IsServerHost(std::string(64, 'a') + ".example")) << "a label is at most 63 characters";
  EXPECT_TRUE(IsServerHost(std::string(63, 'a') + ".example"));
}

TEST(ServerList, ANameStandsForEachOfItsAddressesAndAddressesCountOnce) {
  std::vector<std::string> unresolved;
  // Repeats are judged by address and port after resolving, so localhost must share port 7000 with
  // the first entry to be dropped.
  const Servers resolved =
      ResolveServers({{"127.0.0.1", 7000}, {"localhost", 7000}, {"127.0.0.2", 7001}}, unresolved);
  EXPECT_TRUE(unresolved.empty());
  // Fatal, because the checks below index the first two elements.
  ASSERT_GE(resolved.size(), 2u);
  EXPECT_EQ(resolved[0], (ServerAddress{"127.0.0.1", 7000}));
  EXPECT_EQ(resolved[1], (ServerAddress{"127.0.0.2", 7001})) << "localhost's 127.0.0.1 is already in the list";
}

}  // namespace
}  // namespace cc::net
