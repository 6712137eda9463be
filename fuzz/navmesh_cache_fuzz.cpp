// A navigation mesh cache file read back from the data folder never crashes the reader, whatever
// its bytes; the checksum is made right first so that the tile checks behind it are reached. A
// mesh it accepts answers a route query and writes back to a file it reads again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/navigation/navmesh_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  cc::NavMeshCacheReseal(bytes);
  const std::uint64_t key = cc::NavMeshCacheStoredKey(bytes);
  const cc::NavMeshBuildResult read = cc::DecodeNavMeshCache(bytes, key);
  if (!read.Ok()) return 0;
  cc::NavMeshPath path;
  (void)read.mesh->CalculatePath({0, 0, 0}, {20, 0, 20}, path);
  if (!cc::DecodeNavMeshCache(cc::EncodeNavMeshCache(*read.mesh, key), key).Ok()) std::abort();
  return 0;
}
