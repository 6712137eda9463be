/*
 * Gathers the enabled walkables into one geometry, derives a key from it and the settings, and
 * gets the scene's mesh either from a worker holding the same key or by making it on the spot.
 * Prepare only starts that worker; Rebuild is what publishes a mesh. The static queries at the end
 * fetch the mesh through the system, so the first of them may pay for a whole build.
 */
#include "platform/navigation/navmesh_system.h"

#include "platform/navigation/navmesh_cache.h"
#include "platform/navigation/navmesh_walkable.h"

namespace cc {

NavMeshSystem& NavMeshSystem::Get() { return Engine::Current()->System<NavMeshSystem>(); }

NavMeshSystem* NavMeshSystem::Find() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->FindSystem<NavMeshSystem>() : nullptr;
}

NavMeshSystem::~NavMeshSystem() = default;  // a worker under way is cancelled and joined

std::filesystem::path NavMeshSystem::CacheFile() const {
  Engine* engine = Engine::Current();
  const std::filesystem::path folder = engine != nullptr ? engine->options().dataDirectory : std::filesystem::path();
  // Without a data folder the path stays empty instead of becoming a bare file name in the working
  // directory.
  return folder.empty() ? folder : folder / kCacheFileName;
}

void NavMeshSystem::Prepare(NavMeshGeometry geometry) {
  if (geometry.Empty()) return;
  const std::uint64_t key = NavMeshCacheKey(geometry, settings);
  if (preparation_ && preparation_->key() == key) return;
  // The old worker has to be gone before the next is constructed; plain assignment would construct
  // first and let both run at once.
  preparation_.reset();
  preparation_ = std::make_unique<NavMeshWorker>(std::move(geometry), settings, CacheFile(), key);
}

bool NavMeshSystem::PreparationFinished() const { return !preparation_ || preparation_->finished(); }

void NavMeshSystem::CancelPreparation() { preparation_.reset(); }

bool NavMeshSystem::Rebuild() {
  // Set before anything can fail, so a scene without a mesh is not gathered again on every query.
  gathered_ = true;
  // Drops only the system's share: holders of sharedMesh() keep the old mesh alive.
  mesh_.reset();
  NavMeshGeometry geometry;
  walkableCount_ = 0;
  for (const NavMeshWalkable* walkable : FindObjectsOfType<NavMeshWalkable>()) {
    if (!walkable->enabled()) continue;
    walkable->AppendWorldGeometry(geometry);
    ++walkableCount_;
  }
  if (geometry.Empty()) return false;  // a scene without roads: menus, the garage
  const std::uint64_t key = NavMeshCacheKey(geometry, settings);
  NavMeshMade made;
  if (preparation_ && preparation_->key() == key) {
    made = preparation_->Take();
    preparation_.reset();
    ++preparedTakenCount_;
  } else {
    preparation_.reset();  // another city's: of no use here, and only one may write the cache
    made = MakeNavMesh(geometry, settings, CacheFile(), key);
  }
  for (const LogEntry& line : made.log) Log::Write(line.level, line.text);
  if (made.built) ++buildCount_;
  if (made.readBack) ++cacheLoadCount_;
  mesh_ = std::move(made.mesh);
  return mesh_ != nullptr;
}

void NavMeshSystem::EnsureBuilt() {
  if (!gathered_) Rebuild();
}

const NavMesh* NavMeshSystem::mesh() {
  EnsureBuilt();
  return mesh_.get();
}

std::shared_ptr<const NavMesh> NavMeshSystem::sharedMesh() {
  EnsureBuilt();
  return mesh_;
}

bool NavMeshQueries::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  // Get() dereferences the current engine, so that is checked first.
  const NavMesh* mesh = Engine::Current() != nullptr ? NavMeshSystem::Get().mesh() : nullptr;
  if (mesh == nullptr) {
    path.Clear();
    return false;
  }
  return mesh->CalculatePath(from, to, path);
}

bool NavMeshQueries::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) {
  const NavMesh* mesh = Engine::Current() != nullptr ? NavMeshSystem::Get().mesh() : nullptr;
  return mesh != nullptr && mesh->SamplePosition(position, maxDistance, hit);
}

bool NavMeshQueries::HasMesh() { return Engine::Current() != nullptr && NavMeshSystem::Get().mesh() != nullptr; }

}  // namespace cc
