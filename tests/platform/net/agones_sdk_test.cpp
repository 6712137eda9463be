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

namespace cc::net {
namespace {

// Accepts one request per connection, records "PATH BODY", answers with `status`.
class RecordingSidecar {
 public:
  explicit RecordingSidecar(int status) : status_(status) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RecordingSidecar() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::uint16_t port() const { return port_; }
  std::vector<std::string> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[512];
      std::size_t bodyAt = std::string::npos, length = 0;
      while (true) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
        if (bodyAt == std::string::npos && (bodyAt = request.find("\r\n\r\n")) != std::string::npos) {
          bodyAt += 4;
          const auto at = request.find("Content-Length: ");
          length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
        }
        if (bodyAt != std::string::npos && request.size() >= bodyAt + length) break;
      }
      const auto pathEnd = request.find(' ', 5);
      {
        std::lock_guard lock(mutex_);
        calls_.push_back(request.substr(5, pathEnd - 5) + " " + (bodyAt == std::string::npos ? "" : request.substr(bodyAt)));
      }
      const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: 2\r\n\r\n{}";
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  int status_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::thread thread_;
};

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
  const Case cases[] = {{nullptr, std::nullopt}, {"9358", 9358}, {"", std::nullopt}, {"0", std::nullopt},
                        {"65536", std::nullopt}, {"93a8", std::nullopt}, {"-1", std::nullopt}, {"123456", std::nullopt}};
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
