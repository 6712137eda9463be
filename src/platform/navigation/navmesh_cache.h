#pragma once
// The city's navigation mesh kept on disk beside the player data, so that loading the map does
// not voxelise the roads again. The file carries a key made from the geometry and build settings
// the mesh came from; a file with another key, or one that does not read back cleanly, is refused
// and the mesh is built again.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/navigation/navmesh.h"

namespace cc {

// Largest cache file read back; the 1 km city's mesh is far smaller.
inline constexpr std::size_t kNavMeshCacheMaxBytes = 64u << 20;

// Same geometry and settings give the same key, on every run.
[[nodiscard]] std::uint64_t NavMeshCacheKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

[[nodiscard]] std::string EncodeNavMeshCache(const NavMesh& mesh, std::uint64_t key);

// The mesh stored in `bytes` when they are whole, carry `key` and every tile is consistent;
// otherwise no mesh and the reason. Never trusts a count or an offset of the file.
[[nodiscard]] NavMeshBuildResult DecodeNavMeshCache(std::string_view bytes, std::uint64_t key);

// The key a cache file claims, or 0 when its header is not whole.
[[nodiscard]] std::uint64_t NavMeshCacheStoredKey(std::string_view bytes);

// Seals a cache file's body after an edit (the fuzz target uses it to reach the tile checks).
void NavMeshCacheReseal(std::string& bytes);

}  // namespace cc
