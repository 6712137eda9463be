#pragma once
// A Redis server of the test's own on a free loopback port, for the room directory's tests.
// Started from Debian's redis-server (scripts/deps installs it); a test skips without it.

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "server_program.h"

namespace cc::net {

struct RedisOnLoopback {
  int port = 0;
  pid_t pid = -1;

  // False when redis-server is missing; true once it takes connections (or the deadline passed).
  bool Start(int onPort = 0) {
    port = onPort != 0 ? onPort : FreeLoopbackPort();
    pid = Spawn({"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "", "--appendonly",
                 "no", "--loglevel", "warning"},
                {}, nullptr);
    if (pid < 0) return false;
    // It takes a moment to listen: try until a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Answers() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return true;
  }
  bool Answers() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    ::close(fd);
    return ok;
  }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port); }
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~RedisOnLoopback() { Kill(); }
};

}  // namespace cc::net
