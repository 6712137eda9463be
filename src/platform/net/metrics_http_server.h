#pragma once
// A small HTTP listener for the room server's figures: GET /metrics answers Prometheus text,
// GET /health answers whether the server takes players. Polled from the server's loop, never
// blocking; a few connections at once, each with a short deadline and a small request size,
// so a client cannot hold it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cc::net {

class MetricsHttpServer {
 public:
  struct Page {
    int status = 200;
    std::string body;
  };
  using Handler = std::function<Page(const std::string& path)>;

  MetricsHttpServer();
  ~MetricsHttpServer();
  MetricsHttpServer(const MetricsHttpServer&) = delete;
  MetricsHttpServer& operator=(const MetricsHttpServer&) = delete;

  // Listens on the address (an IPv4 address) and port (0: any free one).
  [[nodiscard]] bool Start(const std::string& address, std::uint16_t port, Handler handler, std::string& error);
  std::uint16_t port() const;
  // Accepts, reads and answers whatever is ready; `now` in seconds on a steady clock.
  void Poll(double now);
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc::net
