#pragma once
// The city-courier-server program as a child process of the test, and free loopback ports for
// it. Every wait on it has a deadline; what is left running is killed with the test.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace cc::net {

// A free port on the loopback address, as far as this moment knows.
inline std::uint16_t FreeLoopbackPort(int type = SOCK_STREAM) {
  const int fd = ::socket(AF_INET, type, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
  ::close(fd);
  return ntohs(at.sin_port);
}

// Starts `argv[0]` with `arguments` and, beside this process's environment, `environment`
// ("NAME=value"); its standard output comes back through `out`, or goes nowhere without it, and
// its log goes nowhere when `quiet`. -1 when it could not start.
inline pid_t Spawn(std::vector<std::string> arguments, const std::vector<std::string>& environment, int* out,
                   bool quiet = false) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(environment);
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (out != nullptr) {
    *out = pipeFds[0];
  } else {
    ::close(pipeFds[0]);
  }
  return spawned == 0 ? pid : -1;
}

struct ServerProgram {
  using Clock = std::chrono::steady_clock;
  pid_t pid = -1;
  int out = -1;
  std::uint16_t port = 0;
  std::uint16_t metricsPort = 0;
  bool quiet = false;  // its log goes nowhere

  // Listens on a free port of the loopback address (unless `arguments` say another address)
  // with its metrics page on another.
  bool Start(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) {
    metricsPort = FreeLoopbackPort();
    arguments.insert(arguments.begin(), {CC_ROOM_SERVER_PROGRAM, "--port", "0", "--metrics-port",
                                         std::to_string(metricsPort)});
    pid = Spawn(std::move(arguments), environment, &out, quiet);
    if (pid < 0) return false;
    // "city-courier-server: rooms open on 127.0.0.1:PORT"
    const std::string line = ReadLine(20);
    const auto colon = line.rfind(':');
    if (line.find("rooms open on") == std::string::npos || colon == std::string::npos) return false;
    port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
    return true;
  }
  std::string ReadLine(double seconds) {
    std::string line;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char c;
      if (::read(out, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  // The exit status, or -1 when it has not exited within the time.
  int WaitExit(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 10);
    }
    return -1;
  }
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~ServerProgram() {
    Kill();
    if (out >= 0) ::close(out);
  }
};

}  // namespace cc::net
