#pragma once
// The navigation mesh of the loaded scene. When a scene has been built (or when asked), the
// system gathers the world-space shapes of every active NavMeshWalkable and builds the mesh;
// game code asks for paths through NavMeshQueries. Walkables added, moved or removed later are
// seen at the next Rebuild. With a data folder the built mesh is kept there (navmesh.cache) and
// read back on the next load of the same city instead of being built again. A scene's mesh may
// be made ahead on a worker thread (while a loading screen waits): the build that gathers the
// same geometry then takes it instead of making it again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/navigation/navmesh.h"
#include "platform/navigation/navmesh_making.h"

namespace cc {

class NavMeshSystem final : public EngineSystem {
 public:
  // The system of the current engine run (made on first use).
  static NavMeshSystem& Get();
  static NavMeshSystem* Find();
  ~NavMeshSystem() override;

  NavMeshBuildSettings settings;

  // Starts making the mesh of `geometry` (read back or built, as Rebuild would) on a worker
  // thread. The same geometry again keeps the worker under way; other geometry replaces it.
  void Prepare(NavMeshGeometry geometry);
  // Whether no worker is still making a mesh (none asked for, finished, or taken).
  bool PreparationFinished() const;
  // Stops a worker under way and waits for its thread; its mesh is dropped.
  void CancelPreparation();

  // Gathers the walkables and builds now, or takes the prepared mesh of the same geometry (waiting
  // for its worker if it has not finished). Without walkables, or when the build fails (logged as
  // an error), the scene has no mesh and false is answered.
  bool Rebuild();

  // The mesh of the last build, or none. A system made after its scene loaded builds on the
  // first ask.
  const NavMesh* mesh();
  std::shared_ptr<const NavMesh> sharedMesh();
  // How often the mesh was built (not read from the cache), and from how many walkables the last time.
  int buildCount() const { return buildCount_; }
  // How often the mesh was read back from the data folder.
  int cacheLoadCount() const { return cacheLoadCount_; }
  // How often a build took a prepared mesh.
  int preparedTakenCount() const { return preparedTakenCount_; }
  static constexpr const char* kCacheFileName = "navmesh.cache";
  int walkableCount() const { return walkableCount_; }

  void OnSceneLoaded() override { Rebuild(); }

 private:
  void EnsureBuilt();
  std::filesystem::path CacheFile() const;

  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavMeshWorker> preparation_;
  int preparedTakenCount_ = 0;
  bool gathered_ = false;
  int buildCount_ = 0;
  int cacheLoadCount_ = 0;
  int walkableCount_ = 0;
};

// Path queries for game code, on the loaded scene's mesh.
class NavMeshQueries {
 public:
  // As NavMesh::CalculatePath; false with an Invalid, empty path when the scene has no mesh.
  static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
  // As NavMesh::SamplePosition; false when the scene has no mesh.
  static bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit);
  static bool HasMesh();
};

}  // namespace cc
