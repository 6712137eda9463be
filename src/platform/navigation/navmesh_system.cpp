#include "platform/navigation/navmesh_system.h"

#include "platform/navigation/navmesh_cache.h"
#include "platform/navigation/navmesh_walkable.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace cc {

NavMeshSystem& NavMeshSystem::Get() { return Engine::Current()->System<NavMeshSystem>(); }

NavMeshSystem* NavMeshSystem::Find() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->FindSystem<NavMeshSystem>() : nullptr;
}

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
  Engine* engine = Engine::Current();
  const std::filesystem::path folder = engine != nullptr ? engine->options().dataDirectory : std::filesystem::path();
  const std::uint64_t key = folder.empty() ? 0 : NavMeshCacheKey(geometry, settings);
  if (!folder.empty()) {
    mesh_ = LoadCached(folder / kCacheFileName, key);
    if (mesh_) {
      ++cacheLoadCount_;
      return true;
    }
  }
  ++buildCount_;
  NavMeshBuildResult built = NavMesh::Build(geometry, settings);
  if (!built.Ok()) {
    Log::Error("NavMeshSystem: " + built.error);
    return false;
  }
  mesh_ = std::move(built.mesh);
  if (!folder.empty()) StoreCache(folder / kCacheFileName, *mesh_, key);
  return true;
}

std::shared_ptr<NavMesh> NavMeshSystem::LoadCached(const std::filesystem::path& file, std::uint64_t key) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    Log::Info("NavMeshSystem: no stored navigation mesh yet; building it");
    return nullptr;
  }
  const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, error) : 0;
  if (!std::filesystem::is_regular_file(status) || error || size > kNavMeshCacheMaxBytes) {
    Log::Warning("NavMeshSystem: the stored navigation mesh is not a readable file of a sane size; building it again");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    Log::Warning("NavMeshSystem: the stored navigation mesh could not be read; building it again");
    return nullptr;
  }
  if (NavMeshCacheStoredKey(bytes) != 0 && NavMeshCacheStoredKey(bytes) != key) {
    Log::Info("NavMeshSystem: the city changed since the navigation mesh was stored; building it again");
    return nullptr;
  }
  NavMeshBuildResult read = DecodeNavMeshCache(bytes, key);
  if (!read.Ok()) {
    Log::Warning("NavMeshSystem: the stored navigation mesh is unusable (" + read.error + "); building it again");
    return nullptr;
  }
  return std::move(read.mesh);
}

// Written beside and renamed over, so that a crash mid-write leaves the old file or none.
void NavMeshSystem::StoreCache(const std::filesystem::path& file, const NavMesh& mesh, std::uint64_t key) {
  const std::string bytes = EncodeNavMeshCache(mesh, key);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
      if (std::filesystem::is_regular_file(temporary, error)) std::filesystem::remove(temporary, error);
      Log::Info("NavMeshSystem: the navigation mesh could not be stored (the data folder is not writable)");
      return;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    if (std::filesystem::is_regular_file(temporary, error)) std::filesystem::remove(temporary, error);
    Log::Info("NavMeshSystem: the navigation mesh could not be stored (the data folder is not writable)");
  }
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
