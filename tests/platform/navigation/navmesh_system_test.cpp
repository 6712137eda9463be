// The navigation mesh of the loaded scene: built from the scene's walkable road pieces when the
// scene loads, asked through NavMeshQueries, gone with a scene that has no roads.
#include "platform/navigation/navmesh_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/engine_harness.h"
#include "platform/navigation/navmesh_walkable.h"

namespace cc {
namespace {

// A road slab 0.3 m thick whose top is at y = 0, sized by its object's scale.
GameObject* BoxRoad(const std::string& name, Vector3 centre, Vector3 size) {
  GameObject* road = GameObject::Create(name);
  road->transform().setPosition(centre + Vector3{0, -0.15f, 0});
  road->transform().setLocalScale({size.x, 0.3f, size.z});
  road->AddComponent<NavMeshWalkable>();
  return road;
}

// An L of two pieces: along x from x = -5 to 65 (z in -5..5), then along z from z = 5 to 65
// (x in 55..65). The second piece is a shared flat mesh along the object's x axis, turned
// a quarter round, to place mesh walkables by their transform.
void BuildL() {
  BoxRoad("East", {30, 0, 0}, {70, 0, 10});
  auto strip = std::make_shared<NavMeshGeometry>();
  strip->AddQuad({-30, 0, -5}, {-30, 0, 5}, {30, 0, 5}, {30, 0, -5});
  GameObject* north = GameObject::Create("North");
  north->transform().setPosition({60, 0, 35});
  north->transform().setRotation(Quaternion::Euler(0, 90, 0));
  north->AddComponent<NavMeshWalkable>()->sharedMesh = strip;
  // Left out: an inactive piece and a switched-off marker that would make a short cut.
  BoxRoad("Closed", {30, 0, 35}, {50, 0, 50})->SetActive(false);
  BoxRoad("Unmarked", {30, 0, 60}, {60, 0, 10})->GetComponent<NavMeshWalkable>()->setEnabled(false);
}

TEST(NavMeshSystem, RoadPiecesInAnLGiveAPathThatTurnsTheCorner) {
  EngineHarness h;
  h.RegisterScene("L", BuildL);
  ASSERT_TRUE(h.LoadScene("L"));
  ASSERT_TRUE(NavMeshQueries::HasMesh());
  EXPECT_EQ(NavMeshSystem::Get().walkableCount(), 2);

  NavMeshPath path;
  ASSERT_TRUE(NavMeshQueries::CalculatePath({0, 0, 0}, {60, 0, 60}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, 0, 0.5f);
  EXPECT_NEAR(path.corners.back().z, 60, 0.5f);
  // The route keeps to the roads: no stretch of it cuts across the empty inside of the L.
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i)
    for (int step = 0; step <= 20; ++step) {
      const Vector3 p = Vector3::Lerp(path.corners[i], path.corners[i + 1], static_cast<float>(step) / 20);
      EXPECT_FALSE(p.x < 54 && p.z > 6) << "the route leaves the road at " << p.x << ", " << p.z;
    }
  Vector3 hit;
  EXPECT_FALSE(NavMeshQueries::SamplePosition({30, 0, 35}, 2, hit)) << "the inactive piece is no road";
  EXPECT_FALSE(NavMeshQueries::SamplePosition({20, 0, 60}, 2, hit)) << "nor is the switched-off marker";
}

TEST(NavMeshSystem, ASceneWithoutRoadsHasNoMeshAndQueriesFailCleanly) {
  EngineHarness h;
  h.RegisterScene("Menu", [] { GameObject::Create("Canvas"); });
  NavMeshSystem::Get();
  ASSERT_TRUE(h.LoadScene("Menu"));
  EXPECT_FALSE(NavMeshQueries::HasMesh());
  NavMeshPath path;
  path.corners = {{1, 2, 3}};
  path.status = NavMeshPathStatus::Complete;
  EXPECT_FALSE(NavMeshQueries::CalculatePath({0, 0, 0}, {10, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
  Vector3 hit;
  EXPECT_FALSE(NavMeshQueries::SamplePosition({0, 0, 0}, 5, hit));
  EXPECT_EQ(NavMeshSystem::Get().buildCount(), 0);
  EXPECT_TRUE(h.Logs().empty()) << "no roads is no fault";
}

TEST(NavMeshSystem, EachSceneLoadRebuildsFromThatScenesRoads) {
  EngineHarness h;
  float roadZ = 0;
  h.RegisterScene("Street", [&roadZ] { BoxRoad("Street", {0, 0, roadZ}, {80, 0, 10}); });
  h.RegisterScene("Menu", [] { GameObject::Create("Canvas"); });
  NavMeshPath path;

  ASSERT_TRUE(h.LoadScene("Street"));
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 0}, {30, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);

  ASSERT_TRUE(h.LoadScene("Menu"));
  EXPECT_FALSE(NavMeshQueries::CalculatePath({-30, 0, 0}, {30, 0, 0}, path)) << "the old scene's mesh is gone";

  roadZ = 100;  // the street is laid elsewhere this time
  SceneManager::LoadScene("Street");  // loaded the ordinary way, at the end of a frame
  h.Step();
  EXPECT_FALSE(NavMeshQueries::CalculatePath({-30, 0, 0}, {30, 0, 0}, path));
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 100}, {30, 0, 100}, path));
  EXPECT_EQ(NavMeshSystem::Get().buildCount(), 2);
}

TEST(NavMeshSystem, RoadsLaidWithoutASceneLoadAreBuiltOnTheFirstQueryAndOnRebuild) {
  EngineHarness h;
  BoxRoad("Street", {0, 0, 0}, {80, 0, 10});
  NavMeshPath path;
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 0}, {30, 0, 0}, path));
  BoxRoad("SideStreet", {0, 0, 50}, {80, 0, 10});
  EXPECT_FALSE(NavMeshQueries::CalculatePath({-30, 0, 50}, {30, 0, 50}, path)) << "not until rebuilt";
  EXPECT_TRUE(NavMeshSystem::Get().Rebuild());
  EXPECT_TRUE(NavMeshQueries::CalculatePath({-30, 0, 50}, {30, 0, 50}, path));
}

TEST(NavMeshSystem, AFailedBuildIsLoggedAndLeavesNoMesh) {
  EngineHarness h;
  BoxRoad("Street", {0, 0, 0}, {80, 0, 10});
  NavMeshSystem& system = NavMeshSystem::Get();
  ASSERT_TRUE(system.Rebuild());
  system.settings.cellSize = 0;
  EXPECT_FALSE(system.Rebuild());
  EXPECT_FALSE(NavMeshQueries::HasMesh());
  ASSERT_FALSE(h.Logs().empty());
  EXPECT_EQ(h.Logs().back().level, LogLevel::Error);
  EXPECT_EQ(h.Logs().back().text.rfind("NavMeshSystem: Navigation mesh build: ", 0), 0u) << h.Logs().back().text;
}

}  // namespace
}  // namespace cc
