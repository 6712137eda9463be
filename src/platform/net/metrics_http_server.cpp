/*
 * Answers short HTTP GET requests on non-blocking sockets, with no thread or lock of its own: the
 * work happens inside Poll. Poll drops closed connections, accepts new ones while there is room
 * and gives each a turn in Serve, which gathers the request, has Answer build the reply through
 * the handler, then sends it over as many turns as it takes. An empty answer marks a connection
 * that is still reading. Poll does nothing until Start has succeeded, and Start may be called
 * again because it stops first.
 */
#include "platform/net/metrics_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace cc::net {
namespace {

// Further clients stay in the listen backlog until a place is free.
constexpr std::size_t kConnections = 8;
constexpr std::size_t kRequestBytes = 2048;
constexpr double kDeadlineSeconds = 2;

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 503: return "Service Unavailable";
    default: return "Bad Request";
  }
}

}  // namespace

struct MetricsHttpServer::Impl {
  int listener = -1;
  std::uint16_t port = 0;
  Handler handler;
  struct Connection {
    // -1 marks a closed connection; its entry stays until the next Poll, so the vector does not
    // change while Poll walks it.
    int fd = -1;
    double deadline = 0;
    std::string request;
    std::string answer;
    std::size_t written = 0;
  };
  std::vector<Connection> connections;

  static void Close(Connection& c) {
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
  }

  void Answer(Connection& c) {
    Page page;
    const std::size_t lineEnd = c.request.find("\r\n");
    const std::string line = c.request.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    const std::size_t secondSpace = space == std::string::npos ? space : line.find(' ', space + 1);
    if (space == std::string::npos || secondSpace == std::string::npos) {
      page = {400, "bad request\n"};
    } else if (line.substr(0, space) != "GET") {
      page = {405, "only GET\n"};
    } else {
      // For "GET /metrics HTTP/1.1" the spaces are at 3 and 12, so the handler gets the 8
      // characters "/metrics", with any query string still attached.
      page = handler(line.substr(space + 1, secondSpace - space - 1));
    }
    c.answer = "HTTP/1.0 " + std::to_string(page.status) + " " + StatusText(page.status) +
               "\r\nContent-Type: text/plain; version=0.0.4; charset=utf-8\r\nContent-Length: " +
               std::to_string(page.body.size()) + "\r\nConnection: close\r\n\r\n" + page.body;
  }

  void Serve(Connection& c, double now) {
    // The deadline is set at accept and progress does not extend it, so a slow trickle of bytes
    // ends too.
    if (now > c.deadline) return Close(c);
    if (c.answer.empty()) {
      char buffer[512];
      const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n == 0) return Close(c);
      if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) Close(c);
        return;
      }
      c.request.append(buffer, static_cast<std::size_t>(n));
      if (c.request.find("\r\n\r\n") == std::string::npos && c.request.find("\n\n") == std::string::npos) {
        // Checked after appending up to 512 bytes, so an unfinished request can reach 2560 bytes
        // before it is closed.
        if (c.request.size() > kRequestBytes) Close(c);
        return;
      }
      // The reply is built once, and sending starts in the same turn.
      Answer(c);
    }
    const ssize_t n = ::send(c.fd, c.answer.data() + c.written, c.answer.size() - c.written, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) Close(c);
      return;
    }
    // The socket may take part of the answer; the next turn goes on from here.
    c.written += static_cast<std::size_t>(n);
    if (c.written == c.answer.size()) Close(c);
  }
};

MetricsHttpServer::MetricsHttpServer() : impl_(std::make_unique<Impl>()) {}
MetricsHttpServer::~MetricsHttpServer() { Stop(); }

bool MetricsHttpServer::Start(const std::string& address, std::uint16_t port, Handler handler, std::string& error) {
  Stop();
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) {
    error = "'" + address + "' is not an IPv4 address";
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = "no socket for the metrics";
    return false;
  }
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  socklen_t length = sizeof at;
  // getsockname reads back the real port, which matters when port 0 let the system choose one.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
    ::close(fd);
    error = "cannot listen for metrics on " + address + ":" + std::to_string(port);
    return false;
  }
  // Stored only once every step has worked, so a failed Start leaves nothing listening.
  impl_->listener = fd;
  impl_->port = ntohs(at.sin_port);
  impl_->handler = std::move(handler);
  return true;
}

std::uint16_t MetricsHttpServer::port() const { return impl_->port; }

void MetricsHttpServer::Poll(double now) {
  if (impl_->listener < 0) return;
  // Comes before accepting, so places freed in the last round can be used in this one.
  std::erase_if(impl_->connections, [](const Impl::Connection& c) { return c.fd < 0; });
  while (impl_->connections.size() < kConnections) {
    const int fd = ::accept4(impl_->listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    // Accepted at 10.0, a connection is closed by the first Poll after 12.0 if it is still open.
    impl_->connections.push_back({fd, now + kDeadlineSeconds, {}, {}, 0});
  }
  for (Impl::Connection& c : impl_->connections) impl_->Serve(c, now);
}

void MetricsHttpServer::Stop() {
  // Close skips connections that are already closed, and the listener has the same check, so Stop
  // may run twice or before Start.
  for (Impl::Connection& c : impl_->connections) Impl::Close(c);
  impl_->connections.clear();
  if (impl_->listener >= 0) ::close(impl_->listener);
  impl_->listener = -1;
  impl_->port = 0;
}

}  // namespace cc::net
