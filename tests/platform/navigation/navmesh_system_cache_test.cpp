// With a data folder the map's navigation mesh is stored after its first build and read back on
// later loads of the same city; a changed city, a damaged file or an unwritable folder build it.
#include "platform/navigation/navmesh_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/navigation/navmesh_walkable.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

float g_streetLength = 80;

void BuildStreets() {
  for (float z : {0.0f, 40.0f}) {
    GameObject* road = GameObject::Create("Street");
    road->transform().setPosition({0, -0.15f, z});
    road->transform().setLocalScale({g_streetLength, 0.3f, 10});
    road->AddComponent<NavMeshWalkable>();
  }
  GameObject* cross = GameObject::Create("Cross");
  cross->transform().setPosition({0, -0.15f, 20});
  cross->transform().setLocalScale({10, 0.3f, 40});
  cross->AddComponent<NavMeshWalkable>();
}

struct StartResult {
  int built = 0;
  int loaded = 0;
  NavMeshPath path;
  NavMeshPath toTheEastEnd;  // the far end of the northern street: moves when the streets grow
  std::vector<LogEntry> logs;
};

// One game start on `folder`: loads the streets and asks for a route across them.
StartResult LoadStreets(const std::filesystem::path& folder) {
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = folder;
  EngineHarness h(options);
  h.RegisterScene("Streets", BuildStreets);
  EXPECT_TRUE(h.LoadScene("Streets"));
  StartResult run;
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 0}, {30, 0, 40}, run.path));
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 0}, {g_streetLength / 2, 0, 40}, run.toTheEastEnd));
  run.built = NavMeshSystem::Get().buildCount();
  run.loaded = NavMeshSystem::Get().cacheLoadCount();
  run.logs = h.Logs();
  return run;
}

bool Logged(const StartResult& run, LogLevel level, const std::string& part) {
  for (const LogEntry& entry : run.logs)
    if (entry.level == level && entry.text.find(part) != std::string::npos) return true;
  return false;
}

void ExpectSameRoute(const NavMeshPath& a, const NavMeshPath& b) {
  EXPECT_EQ(a.status, b.status);
  ASSERT_EQ(a.corners.size(), b.corners.size());
  for (std::size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(Vector3::Distance(a.corners[i], b.corners[i]), 0.0f);
}

TEST(NavMeshSystemCache, SecondStartReadsTheStoredMeshAndAChangedCityRebuildsIt) {
  test::TempDir dir;
  g_streetLength = 80;
  const StartResult first = LoadStreets(dir.path());
  EXPECT_EQ(first.built, 1);
  EXPECT_EQ(first.loaded, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / NavMeshSystem::kCacheFileName));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "navmesh.cache.tmp"));

  const StartResult second = LoadStreets(dir.path());
  EXPECT_EQ(second.built, 0);
  EXPECT_EQ(second.loaded, 1);
  ExpectSameRoute(second.path, first.path);

  g_streetLength = 100;  // the city's layout changed with an update
  const StartResult changed = LoadStreets(dir.path());
  EXPECT_EQ(changed.built, 1);
  EXPECT_TRUE(Logged(changed, LogLevel::Info, "the city changed"));
  const StartResult after = LoadStreets(dir.path());
  EXPECT_EQ(after.loaded, 1) << "the rebuilt mesh was stored again";
  // The rebuilt mesh, and the one read back after it, route as the changed city built afresh.
  test::TempDir fresh;
  const StartResult afresh = LoadStreets(fresh.path());
  EXPECT_NE(afresh.toTheEastEnd.corners.back().x, first.toTheEastEnd.corners.back().x) << "the change shows in routes";
  for (const StartResult* run : {&changed, &after}) {
    ExpectSameRoute(run->path, afresh.path);
    ExpectSameRoute(run->toTheEastEnd, afresh.toTheEastEnd);
  }
  g_streetLength = 80;
}

TEST(NavMeshSystemCache, DamagedFileIsLoggedRebuiltAndStoredAgain) {
  test::TempDir dir;
  const StartResult first = LoadStreets(dir.path());
  const auto file = dir.path() / NavMeshSystem::kCacheFileName;
  const auto size = std::filesystem::file_size(file);
  std::filesystem::resize_file(file, size - 10);

  const StartResult damaged = LoadStreets(dir.path());
  EXPECT_EQ(damaged.built, 1);
  EXPECT_TRUE(Logged(damaged, LogLevel::Warning, "the stored navigation mesh is unusable"));
  ExpectSameRoute(damaged.path, first.path);
  EXPECT_EQ(std::filesystem::file_size(file), size);

  std::filesystem::remove(file);
  std::filesystem::create_directory(file);  // not a file at all
  const StartResult folder = LoadStreets(dir.path());
  EXPECT_EQ(folder.built, 1);
  EXPECT_TRUE(Logged(folder, LogLevel::Warning, "not a readable file"));
}

TEST(NavMeshSystemCache, UnwritableFolderJustBuilds) {
  test::TempDir dir;
  // The temporary file's place is taken by a folder, so nothing can be written.
  std::filesystem::create_directory(dir.path() / "navmesh.cache.tmp");
  std::ofstream(dir.path() / "navmesh.cache.tmp" / "keep") << "x";
  for (int start = 0; start < 2; ++start) {
    const StartResult run = LoadStreets(dir.path());
    EXPECT_EQ(run.built, 1);
    EXPECT_EQ(run.path.status, NavMeshPathStatus::Complete);
    EXPECT_TRUE(Logged(run, LogLevel::Info, "could not be stored"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / NavMeshSystem::kCacheFileName));
}

}  // namespace
}  // namespace cc
