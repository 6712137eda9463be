/*
 * Runs a small HTTP server on one background thread, taking connections one after another. The
 * constructor binds and listens before the thread starts, so a client may connect as soon as the
 * object exists. For each connection the thread reads a request, appends its path and body to a
 * list, then sends a fixed-form reply with the chosen status and closes. The list is shared with
 * the test's thread under a mutex, and readers get a copy.
 */
#pragma once
// A stand-in for the Agones sidecar on the loopback address: records what it is asked, in order,
// and answers as told.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cc::net {

// Accepts one request per connection, records "PATH BODY", answers with `status`.
class RecordingSidecar {
 public:
  explicit RecordingSidecar(int status) : status_(status) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one; getsockname then reads back which, for
    // port().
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
    // Set before the shutdown, which wakes a blocked accept, so the thread can end and be joined.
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
          // Without this header the body counts as empty; stoul stops at the line's end, after the
          // digits.
          const auto at = request.find("Content-Length: ");
          length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
        }
        if (bodyAt != std::string::npos && request.size() >= bodyAt + length) break;
      }
      // Five skips "POST ": from "POST /ready HTTP/1.1" the path kept is "/ready".
      const auto pathEnd = request.find(' ', 5);
      {
        // Recorded before the answer goes out, so a caller that has its answer finds its call in
        // calls().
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

}  // namespace cc::net
