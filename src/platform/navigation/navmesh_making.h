#pragma once
// Making a scene's navigation mesh: read back from the data folder's cache when that holds this
// geometry's mesh, otherwise built (and stored there), on the calling thread or on a worker
// thread of its own while a loading screen waits. Nothing here logs: the lines to log come back
// with the mesh, for the main thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/navigation/navmesh.h"

namespace cc {

struct NavMeshMade {
  std::shared_ptr<NavMesh> mesh;  // none when it failed or was cancelled
  bool built = false;             // voxelised from the geometry
  bool readBack = false;          // read from the cache file
  std::vector<LogEntry> log;
};

// `cacheFile` empty: no data folder; nothing is read or stored.
[[nodiscard]] NavMeshMade MakeNavMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                      const std::filesystem::path& cacheFile, std::uint64_t key,
                                      const std::atomic<bool>* cancel = nullptr);

// MakeNavMesh on a thread of its own, started at once. The worker owns its copy of everything it
// reads; destroying it cancels the build and waits for the thread.
class NavMeshWorker {
 public:
  NavMeshWorker(NavMeshGeometry geometry, NavMeshBuildSettings settings, std::filesystem::path cacheFile,
                std::uint64_t key);
  ~NavMeshWorker();
  NavMeshWorker(const NavMeshWorker&) = delete;
  NavMeshWorker& operator=(const NavMeshWorker&) = delete;

  std::uint64_t key() const { return key_; }
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits for the thread, then hands over what it made (once).
  [[nodiscard]] NavMeshMade Take();
  // Stops the build between tiles; what it made is then no mesh.
  void Cancel() { cancel_.store(true, std::memory_order_relaxed); }

 private:
  std::uint64_t key_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  NavMeshMade made_;
  std::thread thread_;
};

}  // namespace cc
