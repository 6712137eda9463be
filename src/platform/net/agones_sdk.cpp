/*
 * Turns status reports into small HTTP POSTs to a sidecar on the loopback address. The public
 * methods build a path and a JSON body and put them on a queue guarded by mutex_; one worker
 * thread in Run takes them from the front and posts each over a new connection. changed_ signals
 * new work, a finished call and the stop request alike, so its waiters each test their own
 * condition. The mutex is free while a call is on the network, so callers wait for queue work and
 * not for the sidecar.
 */
#include "platform/net/agones_sdk.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cc::net {
namespace {

// Limits one wait on the socket; connecting, writing and reading each wait anew, so a whole call
// can take longer.
constexpr int kTimeoutMs = 1000;      // per call: the sidecar is on this machine
// The first try counts: at most 20 sends with 19 waits of 250 ms between them, 4.75 s plus the
// sends themselves.
constexpr int kReadyAttempts = 20;    // the sidecar may start after the server
constexpr int kRetryWaitMs = 250;

// Waits for the socket to be ready for `events`; false on timeout or error.
bool WaitFor(int socket, short events, int timeoutMs) {
  pollfd fd{socket, events, 0};
  return ::poll(&fd, 1, timeoutMs) == 1 && (fd.revents & events) != 0;
}

}  // namespace

std::optional<std::uint16_t> AgonesSdk::PortFromEnvironment() {
  const char* text = std::getenv("AGONES_SDK_HTTP_PORT");
  // Five characters at most keep the sum below 100000, so it cannot overflow; "00080" still reads
  // as 80.
  if (text == nullptr || *text == '\0' || std::strlen(text) > 5) return std::nullopt;
  long port = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    port = port * 10 + (*c - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

// The thread starts here and uses the other members at once, which works because worker_ is
// declared last and so built last.
AgonesSdk::AgonesSdk(std::uint16_t port, std::function<void(const std::string&)> log)
    : port_(port), log_(std::move(log)), worker_([this] { Run(); }) {}

AgonesSdk::~AgonesSdk() {
  (void)WaitIdle(std::chrono::seconds(1));
  {
    std::lock_guard lock(mutex_);
    // Stopping does not empty the queue: Run still tries what is left once, without the retries of
    // "/ready", before the join returns.
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void AgonesSdk::Ready() { Queue({"/ready", "{}"}); }
void AgonesSdk::Shutdown() { Queue({"/shutdown", "{}"}); }

void AgonesSdk::Health() {
  {
    // The lock ends with this block because Queue takes the same mutex, which is not recursive. A
    // ping already being sent has left the queue and does not count.
    std::lock_guard lock(mutex_);
    for (const Call& call : queue_)
      if (call.path == "/health") return;
  }
  Queue({"/health", "{}"});
}

void AgonesSdk::Player(bool connected, const std::string& id) {
  // The id goes into the JSON unescaped, so it must hold no quotes or backslashes; the callers
  // here pass a fixed prefix and a number.
  Queue({connected ? "/alpha/player/connect" : "/alpha/player/disconnect", "{\"playerID\":\"" + id + "\"}"});
}

void AgonesSdk::PlayerConnected(std::uint32_t peer) { Player(true, "peer-" + std::to_string(peer)); }
void AgonesSdk::PlayerDisconnected(std::uint32_t peer) { Player(false, "peer-" + std::to_string(peer)); }

void AgonesSdk::ReportPlayerCount(int players) {
  players = players < 0 ? 0 : players;
  // Going from 2 to 4 connects slot-3 and slot-4; going back to 3 disconnects slot-4.
  for (; reportedPlayers_ < players; ++reportedPlayers_) Player(true, "slot-" + std::to_string(reportedPlayers_ + 1));
  for (; reportedPlayers_ > players; --reportedPlayers_) Player(false, "slot-" + std::to_string(reportedPlayers_));
}

void AgonesSdk::SetPlayerCapacity(int players) {
  Queue({"/alpha/player/capacity", "{\"count\":\"" + std::to_string(players < 0 ? 0 : players) + "\"}"});
}

void AgonesSdk::Queue(Call call) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kQueueLimit) {
      // A sidecar that stopped answering: health pings are the ones to lose.
      for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->path == "/health") {
          queue_.erase(it);
          break;
        }
      // Still full means no health ping was waiting, so the oldest call of another kind makes
      // room.
      if (queue_.size() >= kQueueLimit) queue_.pop_front();
    }
    queue_.push_back(std::move(call));
  }
  // Waking one thread could pick a WaitIdle caller and leave the worker asleep.
  changed_.notify_all();
}

bool AgonesSdk::WaitIdle(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, wait, [this] { return queue_.empty() && !sending_; });
}

void AgonesSdk::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    Call call = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, so WaitIdle cannot see an empty queue while this call is
    // still under way.
    sending_ = true;
    lock.unlock();
    std::string error;
    bool sent = Send(call, error);
    // Ready may come before the sidecar listens; keep asking for a while.
    for (int attempt = 1; !sent && call.path == "/ready" && attempt < kReadyAttempts; ++attempt) {
      std::unique_lock wait(mutex_);
      // New calls wake this wait too, but the condition lets nothing but stopping end it early.
      if (changed_.wait_for(wait, std::chrono::milliseconds(kRetryWaitMs), [this] { return stopping_; })) break;
      wait.unlock();
      sent = Send(call, error);
    }
    // The mutex is not held here, so the log function may queue calls itself.
    if (!sent && log_) log_("agones: " + call.path + " not delivered: " + error);
    lock.lock();
    sending_ = false;
    changed_.notify_all();
  }
}

bool AgonesSdk::Send(const Call& call, std::string& error) const {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0) {
    error = std::strerror(errno);
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // the sidecar listens on this machine only
  bool ok = false;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
    error = std::strerror(errno);
  } else if (!WaitFor(socket, POLLOUT, kTimeoutMs)) {
    error = "no answer on port " + std::to_string(port_);
  } else {
    // A writable socket means only that connecting has ended; SO_ERROR tells whether it worked.
    int failure = 0;
    socklen_t length = sizeof failure;
    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &length);
    if (failure != 0) {
      error = std::strerror(failure);
    } else {
      const std::string request = "POST " + call.path + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                                  "Content-Length: " + std::to_string(call.body.size()) + "\r\nConnection: close\r\n\r\n" +
                                  call.body;
      std::size_t written = 0;
      while (written < request.size() && WaitFor(socket, POLLOUT, kTimeoutMs)) {
        const ssize_t n = ::send(socket, request.data() + written, request.size() - written, MSG_NOSIGNAL);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
      }
      // The status line is all that matters: "HTTP/1.1 200 OK".
      char answer[64] = {};
      std::size_t read = 0;
      // Skips reading when the request was cut short, and keeps the last byte of the buffer free.
      while (written == request.size() && read < sizeof answer - 1 && WaitFor(socket, POLLIN, kTimeoutMs)) {
        const ssize_t n = ::recv(socket, answer + read, sizeof answer - 1 - read, 0);
        if (n <= 0) break;
        read += static_cast<std::size_t>(n);
        if (std::memchr(answer, '\n', read) != nullptr) break;
      }
      const std::string status(answer, read);
      // In "HTTP/1.1 200 OK" the code starts at index 9, so any 2xx passes; 12 characters make
      // sure the code is complete.
      ok = status.rfind("HTTP/1.", 0) == 0 && status.size() >= 12 && status[9] == '2';
      if (!ok) error = written < request.size() ? "the request could not be sent" : "answered '" + status.substr(0, status.find('\r')) + "'";
    }
  }
  ::close(socket);
  return ok;
}

}  // namespace cc::net
