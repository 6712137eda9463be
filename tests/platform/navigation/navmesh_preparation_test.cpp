// A scene's navigation mesh made ahead on a worker thread: the scene that gathers the same roads
// takes it (and the worker stored it for the next start); other roads build their own; a run
// that ends, or a preparation cancelled, with the worker under way stops and joins it.
#include "platform/navigation/navmesh_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "platform/navigation/navmesh_walkable.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

float g_streetLength = 80;

constexpr float kStreetZ[] = {0.0f, 40.0f};

void BuildStreets() {
  for (float z : kStreetZ) {
    GameObject* road = GameObject::Create("Street");
    road->transform().setPosition({0, -0.15f, z});
    road->transform().setLocalScale({g_streetLength, 0.3f, 10});
    road->AddComponent<NavMeshWalkable>();
  }
}

// What the streets' walkables give, worked out without building them.
NavMeshGeometry StreetsGeometry(float length) {
  NavMeshGeometry geometry;
  for (float z : kStreetZ) {
    NavMeshGeometry box;
    box.AddBox(Vector3::Zero(), Vector3::One());
    geometry.Append(box, {0, -0.15f, z}, Quaternion::Identity(), {length, 0.3f, 10});
  }
  return geometry;
}

EngineOptions InFolder(const std::filesystem::path& folder) {
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = folder;
  return options;
}

NavMeshPath Route() {
  NavMeshPath path;
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 0}, {30, 0, 0}, path));
  return path;
}

// The same streets built the plain way: no folder, nothing prepared.
NavMeshPath PlainRoute(float length) {
  g_streetLength = length;
  EngineHarness h;
  h.RegisterScene("Streets", BuildStreets);
  EXPECT_TRUE(h.LoadScene("Streets"));
  return Route();
}

void ExpectSameRoute(const NavMeshPath& a, const NavMeshPath& b) {
  EXPECT_EQ(a.status, b.status);
  ASSERT_EQ(a.corners.size(), b.corners.size());
  for (std::size_t i = 0; i < a.corners.size(); ++i) EXPECT_EQ(Vector3::Distance(a.corners[i], b.corners[i]), 0.0f);
}

TEST(NavMeshPreparation, TheSceneWithTheSameRoadsTakesThePreparedMeshWhichIsStoredForTheNextStart) {
  const NavMeshPath plain = PlainRoute(80);
  test::TempDir dir;
  for (int start = 0; start < 2; ++start) {
    EngineHarness h(InFolder(dir.path()));
    h.RegisterScene("Streets", BuildStreets);
    NavMeshSystem& system = NavMeshSystem::Get();
    system.Prepare(StreetsGeometry(80));
    system.Prepare(StreetsGeometry(80));  // asked again: the worker under way is kept
    ASSERT_TRUE(h.LoadScene("Streets"));
    EXPECT_EQ(system.preparedTakenCount(), 1) << "start " << start;
    EXPECT_EQ(system.buildCount(), start == 0 ? 1 : 0) << "start " << start;
    EXPECT_EQ(system.cacheLoadCount(), start == 0 ? 0 : 1) << "start " << start;
    EXPECT_TRUE(system.PreparationFinished());
    ExpectSameRoute(Route(), plain);
    EXPECT_EQ(h.CountLog("NavMeshSystem: no stored navigation mesh yet; building it"), start == 0 ? 1 : 0)
        << "the worker's lines are logged by the main thread";
  }
}

TEST(NavMeshPreparation, APreparationForOtherRoadsIsDroppedAndTheSceneBuildsItsOwn) {
  const NavMeshPath plain = PlainRoute(100);
  test::TempDir dir;
  g_streetLength = 100;  // the city changed since the preparation was asked for
  EngineHarness h(InFolder(dir.path()));
  h.RegisterScene("Streets", BuildStreets);
  NavMeshSystem& system = NavMeshSystem::Get();
  system.Prepare(StreetsGeometry(80));
  ASSERT_TRUE(h.LoadScene("Streets"));
  EXPECT_EQ(system.preparedTakenCount(), 0);
  EXPECT_TRUE(system.PreparationFinished());
  ExpectSameRoute(Route(), plain);
  g_streetLength = 80;
}

// A grid of roads a few kilometres wide: many tiles, so a build takes long enough to be stopped.
NavMeshGeometry WideGrid() {
  NavMeshGeometry geometry;
  for (int i = 0; i <= 20; ++i) {
    const float at = static_cast<float>(i) * 150;
    geometry.AddBox({at, -0.15f, 1500}, {10, 0.3f, 3000});
    geometry.AddBox({1500, -0.15f, at}, {3000, 0.3f, 10});
  }
  return geometry;
}

TEST(NavMeshPreparation, AWorkerUnderWayIsStoppedAndJoinedWhenCancelledOrWhenTheRunEnds) {
  test::TempDir dir;
  {
    EngineHarness h(InFolder(dir.path()));
    NavMeshSystem::Get().Prepare(WideGrid());
    NavMeshSystem::Get().CancelPreparation();
    EXPECT_TRUE(NavMeshSystem::Get().PreparationFinished());
    NavMeshSystem::Get().Prepare(WideGrid());
    h.Step();
  }  // the run ends with the worker building
  EXPECT_FALSE(std::filesystem::exists(dir.path() / NavMeshSystem::kCacheFileName)) << "a stopped build stores nothing";

  std::atomic<bool> cancel{true};
  const NavMeshBuildResult stopped = NavMesh::Build(WideGrid(), {}, &cancel);
  EXPECT_FALSE(stopped.Ok());
  EXPECT_NE(stopped.error.find(NavMesh::kBuildCancelled), std::string::npos) << stopped.error;
}

}  // namespace
}  // namespace cc
