// The room server's calls to an Agones sidecar, checked against a listener of our own on
// loopback that records what it is asked, in order, and answers as told.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/agones_sdk.h"
#include "recording_sidecar.h"

namespace cc::net {
namespace {

// The log and the sidecar are declared before the sdk so that they outlive it, since its callback
// writes to the log by reference. The calls are compared only after WaitIdle reports that they are
// done, and as a whole list, so a missing, extra or reordered call fails.
TEST(AgonesSdk, TheSidecarHearsReadyHealthPlayersAndShutdownInOrder) {
  RecordingSidecar sidecar(200);
  std::vector<std::string> log;
  {
    AgonesSdk sdk(sidecar.port(), [&](const std::string& line) { log.push_back(line); });
    sdk.Ready();
    sdk.SetPlayerCapacity(256);
    sdk.Health();
    sdk.PlayerConnected(7);
    sdk.PlayerDisconnected(7);
    sdk.Shutdown();
    ASSERT_TRUE(sdk.WaitIdle(std::chrono::seconds(10)));
  }
  const std::vector<std::string> expected = {
      "/ready {}", "/alpha/player/capacity {\"count\":\"256\"}", "/health {}",
      "/alpha/player/connect {\"playerID\":\"peer-7\"}", "/alpha/player/disconnect {\"playerID\":\"peer-7\"}",
      "/shutdown {}"};
  EXPECT_EQ(sidecar.calls(), expected);
  EXPECT_TRUE(log.empty());
}

// Only changes in the count lead to calls. Going to 2 connects slot-1 and slot-2, repeating 2
// sends nothing, 1 frees the highest slot first, and -5 is taken as 0, which frees slot-1. A null
// log function is accepted.
TEST(AgonesSdk, APlayerCountRisingAndFallingConnectsAndDisconnectsPlaces) {
  RecordingSidecar sidecar(200);
  {
    AgonesSdk sdk(sidecar.port(), nullptr);
    sdk.ReportPlayerCount(2);
    sdk.ReportPlayerCount(2);
    sdk.ReportPlayerCount(1);
    sdk.ReportPlayerCount(-5);
    ASSERT_TRUE(sdk.WaitIdle(std::chrono::seconds(10)));
  }
  const std::vector<std::string> expected = {
      "/alpha/player/connect {\"playerID\":\"slot-1\"}", "/alpha/player/connect {\"playerID\":\"slot-2\"}",
      "/alpha/player/disconnect {\"playerID\":\"slot-2\"}", "/alpha/player/disconnect {\"playerID\":\"slot-1\"}"};
  EXPECT_EQ(sidecar.calls(), expected);
}

// Exactly two calls and two log lines show that a refused call is neither repeated nor allowed to
// hold up the next one. The line quotes the status line the sidecar sent.
TEST(AgonesSdk, ARefusedCallIsLoggedAndTheOthersStillGo) {
  RecordingSidecar sidecar(503);
  std::vector<std::string> log;
  {
    AgonesSdk sdk(sidecar.port(), [&](const std::string& line) { log.push_back(line); });
    sdk.Health();
    sdk.Shutdown();
    ASSERT_TRUE(sdk.WaitIdle(std::chrono::seconds(10)));
  }
  EXPECT_EQ(sidecar.calls().size(), 2u);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "agones: /health not delivered: answered 'HTTP/1.1 503 X'");
}

TEST(AgonesSdk, ThePortComesFromTheEnvironmentOnlyWhenItIsOne) {
  struct Case {
    const char* value;  // nullptr: unset
    std::optional<std::uint16_t> port;
  };
  // Valid ports are 1 to 65535, so 65536 is the first one too large, and 93a8 shows that leading
  // digits are not enough.
  const Case cases[] = {{nullptr, std::nullopt}, {"9358", 9358}, {"", std::nullopt}, {"0", std::nullopt},
                        {"65536", std::nullopt}, {"93a8", std::nullopt}, {"-1", std::nullopt}, {"123456", std::nullopt}};
  // The environment belongs to the whole process, so each row overwrites or removes what the row
  // before left, and the variable is removed again after the loop.
  for (const Case& c : cases) {
    if (c.value == nullptr)
      ::unsetenv("AGONES_SDK_HTTP_PORT");
    else
      ::setenv("AGONES_SDK_HTTP_PORT", c.value, 1);
    EXPECT_EQ(AgonesSdk::PortFromEnvironment(), c.port) << (c.value ? c.value : "unset");
  }
  ::unsetenv("AGONES_SDK_HTTP_PORT");
}

}  // namespace
}  // namespace cc::net
