// The city-courier-server program itself: SIGTERM with players in rooms tells them and exits
// within the drain time, its metrics page is well-formed Prometheus text, and under Agones the
// sidecar hears that it is ready, that it lives, and that it shuts down once drained. The program runs
// as a child process; every wait on it has a deadline.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "loopback_clients.h"
#include "recording_sidecar.h"
#include "server_program.h"

namespace cc::net {
namespace {

// GET over HTTP/1.0 on the loopback address; the whole answer, or empty.
std::string HttpGet(std::uint16_t port, const std::string& path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Limits each wait in recv to five seconds, so a server that goes silent ends the loop with
  // whatever has arrived instead of hanging the test.
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
    // HTTP/1.0 without keep-alive: the server closes when the answer is complete, and that close
    // is what ends the read loop.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the server into a failed send, where SIGPIPE would
    // kill the test process. A partial send also leaves the answer empty.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

// Checks the text exposition format strictly: HELP and TYPE before a family's samples, names
// and labels well-formed, values numbers, counters named *_total, no series twice. Returns the
// samples by series, or an error in `error`.
std::map<std::string, double> ParsePrometheus(const std::string& text, std::string& error) {
  static const std::regex help(R"(# HELP ([a-zA-Z_:][a-zA-Z0-9_:]*) \S.*)");
  static const std::regex type(R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge))");
  // Group 1 is the name, group 2 the whole label block with its braces, and group 4 the value;
  // group 3 only repeats the last extra label. NaN, infinities and timestamps do not match, so
  // they count as errors.
  static const std::regex sample(
      R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*"(,[a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*")*\})? (-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?))");
  std::map<std::string, double> samples;
  std::map<std::string, std::string> types;
  std::set<std::string> helped;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // The caller must pass an empty error. The loop stops at the first problem, so a page without
  // its final newline is not parsed at all and the map comes back empty.
  if (text.empty() || text.back() != '\n') error = "the page does not end with a newline";
  while (error.empty() && std::getline(lines, line)) {
    ++number;
    std::smatch m;
    const std::string where = "line " + std::to_string(number) + " '" + line + "': ";
    if (std::regex_match(line, m, help)) {
      if (!helped.insert(m[1]).second) error = where + "a second HELP";
    } else if (std::regex_match(line, m, type)) {
      // The family must be in helped already and not yet in types, which enforces HELP before TYPE
      // and one TYPE per family.
      if (!helped.contains(m[1]) || types.contains(m[1])) error = where + "TYPE without HELP, or twice";
      types[m[1]] = m[2];
      if (m[2] == "counter" && !std::string(m[1]).ends_with("_total")) error = where + "a counter not named *_total";
    } else if (std::regex_match(line, m, sample)) {
      if (!types.contains(m[1])) error = where + "a sample before its TYPE";
      // The key is the name plus its label block, as in
      // city_courier_dropped_total{reason="throttled"}, so one family may have several series, but
      // the same labels twice fail.
      if (!samples.emplace(std::string(m[1]) + std::string(m[2]), std::stod(m[4])).second) error = where + "twice";
    } else {
      error = where + "not HELP, TYPE or a sample";
    }
  }
  return samples;
}

TEST(RoomServerProgram, ItsMetricsPageParsesAndCountsWhatHappened) {
  ServerProgram program;
  ASSERT_TRUE(program.Start({}));
  Client a, b;
  ASSERT_TRUE(ConnectAndJoin(a, program.port, "r", "a"));
  ASSERT_TRUE(ConnectAndJoin(b, program.port, "r", "b"));
  ASSERT_NE(CreateCar(a), 0u);
  // The condition is never true, so this simply gives the program 0.3 s with both clients served
  // before the page is read.
  WaitFor({&a, &b}, [] { return false; }, 0.3);

  const std::string answer = HttpGet(program.metricsPort, "/metrics");
  ASSERT_EQ(answer.rfind("HTTP/1.0 200", 0), 0u) << answer;
  const std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
  std::string error;
  const auto samples = ParsePrometheus(body, error);
  ASSERT_TRUE(error.empty()) << error << "\n" << body;
  // Both clients joined room "r" and one created a car: two players, one room, one object. A
  // missing series makes at() throw, which fails the test too.
  EXPECT_EQ(samples.at("city_courier_joined_players"), 2);
  EXPECT_EQ(samples.at("city_courier_rooms"), 1);
  EXPECT_EQ(samples.at("city_courier_objects"), 1);
  EXPECT_EQ(samples.at("city_courier_joins_total"), 2);
  // Only presence is checked: this test does not push any limit, yet the series must be on the
  // page already.
  EXPECT_TRUE(samples.contains("city_courier_dropped_total{reason=\"throttled\"}"));
  EXPECT_TRUE(samples.contains("city_courier_refused_total{limit=\"kept_calls_per_object\"}"));

  EXPECT_EQ(HttpGet(program.metricsPort, "/health").rfind("HTTP/1.0 200", 0), 0u);
  EXPECT_EQ(HttpGet(program.metricsPort, "/other").rfind("HTTP/1.0 404", 0), 0u);

  std::string broken;
  ParsePrometheus("# TYPE x counter\nx 1\n", broken);
  EXPECT_FALSE(broken.empty()) << "the check itself catches a page without HELP";
}

TEST(RoomServerProgram, SigtermTellsThePlayersAndExitsOnceTheRoomsAreEmptyOrTheDrainTimeIsUp) {
  {
    ServerProgram program;
    ASSERT_TRUE(program.Start({"--drain-seconds", "30"}));
    Client a, b;
    ASSERT_TRUE(ConnectAndJoin(a, program.port, "r", "a"));
    ASSERT_TRUE(ConnectAndJoin(b, program.port, "r", "b"));
    ASSERT_EQ(::kill(program.pid, SIGTERM), 0);
    ASSERT_TRUE(WaitFor({&a, &b}, [&] { return !a.Got<ShuttingDown>().empty() && !b.Got<ShuttingDown>().empty(); }, 5))
        << "both players hear it at once";
    EXPECT_EQ(a.Got<ShuttingDown>()[0].seconds, 30);
    Client late;
    std::string error;
    ASSERT_TRUE(late.connection.Connect("127.0.0.1", program.port, error));
    // A late client may see either the Refused message or just the closed connection; both count
    // as turned away.
    ASSERT_TRUE(WaitFor({&late}, [&] { return !late.Got<Refused>().empty() || late.disconnected; }, 5));
    // WaitExit gives -1 while the program still runs.
    EXPECT_EQ(program.WaitExit(0.5), -1) << "the rooms still have players";
    a.connection.Disconnect();
    b.connection.Disconnect();
    // Ten seconds is well short of the 30 s drain, so an exit in this time comes from the empty
    // rooms and not from the clock.
    EXPECT_EQ(program.WaitExit(10), 0) << "the rooms are empty: the server goes";
  }
  {
    ServerProgram program;
    ASSERT_TRUE(program.Start({"--drain-seconds", "1"}));
    Client stays;
    ASSERT_TRUE(ConnectAndJoin(stays, program.port, "r", "stays"));
    // Started before the signal, so the five seconds checked below cover the one-second drain, the
    // closing of the player and the exit together.
    const auto start = Clock::now();
    ASSERT_EQ(::kill(program.pid, SIGTERM), 0);
    ASSERT_TRUE(WaitFor({&stays}, [&] { return stays.disconnected; }, 10)) << "closed on the player after the drain";
    EXPECT_EQ(program.WaitExit(5), 0);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
    EXPECT_FALSE(stays.Got<ShuttingDown>().empty());
  }
}

TEST(RoomServerProgram, UnderAgonesTheSidecarHearsReadyThenHealthThenShutdownAfterTheDrain) {
  RecordingSidecar sidecar(200);
  ServerProgram program;
  // The environment variable points the program at the recording sidecar, whose port is known only
  // at run time.
  ASSERT_TRUE(program.Start({"--drain-seconds", "30"}, {"AGONES_SDK_HTTP_PORT=" + std::to_string(sidecar.port())}));
  Client player;
  ASSERT_TRUE(ConnectAndJoin(player, program.port, "r", "a"));
  // Calls are recorded as a path, a space and a body. The space in the comparison keeps a path
  // from matching a longer one that begins with it. The list is read anew on each use, so waiting
  // on this sees new calls.
  auto has = [&](const std::string& path) {
    for (const std::string& call : sidecar.calls())
      if (call.rfind(path + " ", 0) == 0) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor({&player}, [&] { return has("/health") && has("/alpha/player/connect"); }, 10))
      << ::testing::PrintToString(sidecar.calls());
  ASSERT_EQ(::kill(program.pid, SIGTERM), 0);
  ASSERT_TRUE(WaitFor({&player}, [&] { return !player.Got<ShuttingDown>().empty(); }, 5));
  EXPECT_FALSE(has("/shutdown")) << "not while a player is still in a room";
  player.connection.Disconnect();
  ASSERT_EQ(program.WaitExit(10), 0);

  // Taken after the program has exited, so no further call from it can follow and the last entry
  // is really its last.
  const std::vector<std::string> calls = sidecar.calls();
  // Gives calls.size() for a path that was not called, which the check on ready below relies on.
  // Health needs no such check, because the wait above has already seen it.
  auto first = [&](const std::string& path) {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(path + " ", 0) == 0) return i;
    return calls.size();
  };
  const std::size_t ready = first("/ready"), health = first("/health");
  ASSERT_LT(ready, calls.size()) << ::testing::PrintToString(calls);
  EXPECT_LT(ready, health) << ::testing::PrintToString(calls);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "/shutdown {}") << "Shutdown is the last word, after the drain";
  // The first shutdown is also the last entry, so it was sent exactly once.
  EXPECT_EQ(first("/shutdown"), calls.size() - 1);
  EXPECT_EQ(calls[first("/alpha/player/capacity")], "/alpha/player/capacity {\"count\":\"256\"}");
}

// Settings of the directory that cannot work stop the server at its start with the reason.
TEST(RoomServerProgram, DirectorySettingsThatCannotWorkStopItAtTheStart) {
  const std::vector<std::vector<std::string>> cases = {
      {"--directory", "127.0.0.1:x"},
      {"--directory", "127.0.0.1:6379", "--directory-prefix", "a b"},
      {"--directory", "127.0.0.1:6379", "--address", "0.0.0.0"},
      {"--directory", "127.0.0.1:6379", "--public-address", "10.0.0.1:99999"},
      {"--directory", "127.0.0.1:6379", "--claim-ttl-ms", "10"},
  };
  for (const auto& arguments : cases) {
    // Port 0 lets the system choose a free port, so a busy port cannot be the reason for the exit.
    std::vector<std::string> argv = {CC_ROOM_SERVER_PROGRAM, "--port", "0"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ServerProgram program;
    // Spawned directly, since here the program is expected to end rather than to serve. Setting
    // pid lets WaitExit wait for it.
    program.pid = Spawn(argv, {}, &program.out);
    ASSERT_GT(program.pid, 0);
    // Status 2 tells refused settings from the 0 of a finished drain and from the -1 of a program
    // still running.
    EXPECT_EQ(program.WaitExit(10), 2) << ::testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace cc::net
