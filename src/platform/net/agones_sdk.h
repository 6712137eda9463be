#pragma once
// Telling an Agones game-server sidecar how the room server is doing, over the SDK's local HTTP
// interface (port in AGONES_SDK_HTTP_PORT): Ready once listening, Health every few seconds,
// players coming and going, Shutdown after a drain. Calls are queued and sent in order by a
// thread of their own, so a slow or absent sidecar never holds up the rooms.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace cc::net {

class AgonesSdk {
 public:
  static constexpr std::size_t kQueueLimit = 64;  // calls waiting; beyond it the oldest health goes

  // The port AGONES_SDK_HTTP_PORT names; none when it is unset or not a port number.
  static std::optional<std::uint16_t> PortFromEnvironment();

  // `log` hears a line for each call the sidecar refused or did not answer.
  AgonesSdk(std::uint16_t port, std::function<void(const std::string&)> log);
  ~AgonesSdk();  // sends what is queued, waiting at most a second, then stops
  AgonesSdk(const AgonesSdk&) = delete;
  AgonesSdk& operator=(const AgonesSdk&) = delete;

  void Ready();
  void Health();  // a ping already waiting is not queued twice
  void Shutdown();
  // Player ids are the server's own peer numbers, never text a client sent.
  void PlayerConnected(std::uint32_t peer);
  void PlayerDisconnected(std::uint32_t peer);
  void SetPlayerCapacity(int players);
  // The sidecar's player list follows a count: places "slot-1" to "slot-N" connect or
  // disconnect as the count rises and falls (the server's rooms know players by peer, the
  // orchestrator only needs how many).
  void ReportPlayerCount(int players);

  // True once every queued call has been sent (or given up), within `wait`.
  bool WaitIdle(std::chrono::milliseconds wait);

 private:
  struct Call {
    std::string path;
    std::string body;
  };
  void Queue(Call call);
  void Run();
  bool Send(const Call& call, std::string& error) const;

  void Player(bool connected, const std::string& id);

  std::uint16_t port_;
  int reportedPlayers_ = 0;  // main thread only
  std::function<void(const std::string&)> log_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Call> queue_;
  bool sending_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace cc::net
