/*
 * Keeps one navigation mesh for the loaded scene and answers the static queries from it. Queries
 * go through mesh(), which runs Rebuild only if none has run yet, so even HasMesh() can trigger a
 * build.
 */
#include "platform/navigation/navmesh_system.h"

#include "platform/navigation/navmesh_walkable.h"

namespace cc {

NavMeshSystem& NavMeshSystem::Get() { return Engine::Current()->System<NavMeshSystem>(); }

NavMeshSystem* NavMeshSystem::Find() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->FindSystem<NavMeshSystem>() : nullptr;
}

// The flag is set before anything can fail, so a scene without roads or with a failing build is
// not gathered again on every query. The old mesh is released first, which leaves no mesh after a
// failure instead of a stale one; holders of sharedMesh() keep theirs alive.
bool NavMeshSystem::Rebuild() {
  gathered_ = true;
  mesh_.reset();
  NavMeshGeometry geometry;
  walkableCount_ = 0;
  for (const NavMeshWalkable* walkable : FindObjectsOfType<NavMeshWalkable>()) {
    if (!walkable->enabled()) continue;
    walkable->AppendWorldGeometry(geometry);
    ++walkableCount_;
  }
  if (geometry.Empty()) return false;  // a scene without roads: menus, the garage
  ++buildCount_;
  NavMeshBuildResult built = NavMesh::Build(geometry, settings);
  if (!built.Ok()) {
    Log::Error("NavMeshSystem: " + built.error);
    return false;
  }
  mesh_ = std::move(built.mesh);
  return true;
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

// Get() dereferences the current engine, so that is tested first. Without a mesh the path is
// cleared so the caller cannot follow an earlier result.
bool NavMeshQueries::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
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
