/*
 * Stores looks by name, lists the names in the order they were first registered, and takes a new
 * version number at each Register, so a reader can tell by comparing that something changed.
 */
#include "platform/render/mesh_library.h"

#include <atomic>
#include <map>
#include <utility>

#include "platform/core/run_static.h"

namespace cc {
namespace {

// Kept outside Library, so a fresh Library doesn't hand out numbers used before.
std::atomic<std::uint64_t> g_lastVersion{0};

struct Library {
  std::map<std::string, MeshLook, std::less<>> looks;
  std::vector<std::string> names;
  std::uint64_t version = 0;
};

RunStatic<Library> g_library;

}  // namespace

void MeshLibrary::Register(std::string name, MeshLook look) {
  Library& library = *g_library;
  // Registering a name again replaces its look but keeps its place in names.
  if (!library.looks.contains(name)) library.names.push_back(name);
  library.looks[std::move(name)] = std::move(look);
  library.version = ++g_lastVersion;
}

const MeshLook* MeshLibrary::Find(std::string_view name) {
  Library& library = *g_library;
  const auto found = library.looks.find(name);
  return found != library.looks.end() ? &found->second : nullptr;
}

const std::vector<std::string>& MeshLibrary::Names() { return g_library->names; }

std::uint64_t MeshLibrary::Version() { return g_library->version; }

}  // namespace cc
