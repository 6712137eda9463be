/*
 * Runs at most one room server per process on its own thread, with a mutex guarding the pointer
 * that owns it.
 */
#include "platform/net/local_room_server.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/net_transport.h"

namespace cc::net {
namespace {

// The server thread is the only one that touches the server once it runs.
struct ServerOnThread {
  RoomServer server;
  std::atomic<bool> stop{false};
  std::thread thread;
  // Joins before the members are destroyed, since the loop still uses the server and the flag
  // until it returns.
  ~ServerOnThread() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

std::mutex g_mutex;
std::unique_ptr<ServerOnThread> g_running;

}  // namespace

bool LocalRoomServer::Start(const std::string& address, std::uint16_t port, std::string& error) {
  std::lock_guard lock(g_mutex);
  if (g_running) return true;
  auto running = std::make_unique<ServerOnThread>();
  if (!running->server.Start(address, port, 64, error)) return false;
  ServerOnThread* self = running.get();
  // The address is opened before this thread exists, so a failure reaches the caller directly. The
  // raw pointer stays valid because moving the unique_ptr does not move the object.
  running->thread = std::thread([self] {
    while (!self->stop) self->server.Service(10);
  });
  g_running = std::move(running);
  return true;
}

bool LocalRoomServer::Running() {
  std::lock_guard lock(g_mutex);
  return g_running != nullptr;
}

std::uint16_t LocalRoomServer::Port() {
  std::lock_guard lock(g_mutex);
  return g_running ? g_running->server.port() : 0;
}

// Waits for the thread to finish while holding the lock, so a following Start cannot overlap the
// old server.
void LocalRoomServer::Stop() {
  std::lock_guard lock(g_mutex);
  g_running.reset();
}

}  // namespace cc::net
