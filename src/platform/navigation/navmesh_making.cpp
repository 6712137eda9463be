/*
 * Tries the cache file first and builds the mesh from the geometry only when that yields nothing,
 * then stores the new mesh for the next run. Trouble with the file never fails the call: it
 * becomes a log line in the result, and the build goes ahead or the built mesh is returned
 * unstored. The worker runs the same function on its own thread and keeps the result in a member,
 * which may be touched from outside only after the thread has been joined.
 */
#include "platform/navigation/navmesh_making.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/navigation/navmesh_cache.h"

namespace cc {
namespace {

void Note(NavMeshMade& made, LogLevel level, std::string text) {
  made.log.push_back({level, "NavMeshSystem: " + std::move(text)});
}

// Returns null for whatever keeps the file from being used, adding one log line that says why.
std::shared_ptr<NavMesh> ReadBack(const std::filesystem::path& file, std::uint64_t key, NavMeshMade& made) {
  std::error_code error;
  // The error_code forms report failure through `error` instead of throwing, so a bad path ends in
  // a rebuild.
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    Note(made, LogLevel::Info, "no stored navigation mesh yet; building it");
    return nullptr;
  }
  const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(file, error) : 0;
  if (!std::filesystem::is_regular_file(status) || error || size > kNavMeshCacheMaxBytes) {
    Note(made, LogLevel::Warning, "the stored navigation mesh is not a readable file of a sane size; building it again");
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that could not be opened also ends up here: the stream has failed without reaching its
  // end.
  if (!in && !in.eof()) {
    Note(made, LogLevel::Warning, "the stored navigation mesh could not be read; building it again");
    return nullptr;
  }
  // Tells a changed city, which is normal, from a damaged file, which deserves a warning. A stored
  // key of 0 means a header cut short and goes on to DecodeNavMeshCache for its reason.
  if (NavMeshCacheStoredKey(bytes) != 0 && NavMeshCacheStoredKey(bytes) != key) {
    Note(made, LogLevel::Info, "the city changed since the navigation mesh was stored; building it again");
    return nullptr;
  }
  NavMeshBuildResult read = DecodeNavMeshCache(bytes, key);
  if (!read.Ok()) {
    Note(made, LogLevel::Warning, "the stored navigation mesh is unusable (" + read.error + "); building it again");
    return nullptr;
  }
  return std::move(read.mesh);
}

// Written beside and renamed over, so that a crash mid-write leaves the old file or none. One
// writer at a time: the system stops a worker before it makes a mesh itself.
void Store(const std::filesystem::path& file, const NavMesh& mesh, std::uint64_t key, NavMeshMade& made) {
  const std::string bytes = EncodeNavMeshCache(mesh, key);
  std::filesystem::path temporary = file;
  // Appends to the name, so "a.bin" becomes "a.bin.tmp" in the same folder and the rename need not
  // cross file systems.
  temporary += ".tmp";
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed explicitly because buffered bytes may fail to reach the disk only now, and the
    // destructor would hide that; a short file would then be renamed into place.
    if (out) out.close();
    if (!out) {
      // Removes only a regular file, so a folder or other thing of that name is left alone.
      if (std::filesystem::is_regular_file(temporary, error)) std::filesystem::remove(temporary, error);
      Note(made, LogLevel::Info, "the navigation mesh could not be stored (the data folder is not writable)");
      return;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    if (std::filesystem::is_regular_file(temporary, error)) std::filesystem::remove(temporary, error);
    Note(made, LogLevel::Info, "the navigation mesh could not be stored (the data folder is not writable)");
  }
}

}  // namespace

NavMeshMade MakeNavMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                        const std::filesystem::path& cacheFile, std::uint64_t key, const std::atomic<bool>* cancel) {
  NavMeshMade made;
  if (!cacheFile.empty()) {
    made.mesh = ReadBack(cacheFile, key, made);
    if (made.mesh) {
      made.readBack = true;
      return made;
    }
  }
  // Set before the build runs, so it is true for a failed or cancelled build as well.
  made.built = true;
  NavMeshBuildResult built = NavMesh::Build(geometry, settings, cancel);
  if (!built.Ok()) {
    // A build that was asked to stop is not an error and leaves no log line.
    if (cancel == nullptr || !cancel->load(std::memory_order_relaxed)) Note(made, LogLevel::Error, built.error);
    return made;
  }
  made.mesh = std::move(built.mesh);
  if (!cacheFile.empty()) Store(cacheFile, *made.mesh, key, made);
  return made;
}

NavMeshWorker::NavMeshWorker(NavMeshGeometry geometry, NavMeshBuildSettings settings, std::filesystem::path cacheFile,
                             std::uint64_t key)
    : key_(key) {
  // Started in the body, when all members the thread uses have been initialised.
  thread_ = std::thread([this, geometry = std::move(geometry), settings, cacheFile = std::move(cacheFile)] {
    made_ = MakeNavMesh(geometry, settings, cacheFile, key_, &cancel_);
    // Set after made_ is written; the release pairs with the acquire in finished(), so a caller
    // that sees true also sees the whole result.
    finished_.store(true, std::memory_order_release);
  });
}

NavMeshWorker::~NavMeshWorker() {
  // Cancelling first shortens the wait. The join cannot be left out: the thread uses this object's
  // members, and destroying a joinable std::thread ends the program.
  Cancel();
  if (thread_.joinable()) thread_.join();
}

NavMeshMade NavMeshWorker::Take() {
  if (thread_.joinable()) thread_.join();
  return std::move(made_);
}

}  // namespace cc
