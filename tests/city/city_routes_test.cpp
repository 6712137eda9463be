// Courier routes on the map's city: whatever size the navigation mesh's polygons are, a route
// keeps to the roads, turns only at crossings and goes round no extra block.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/navmesh_system.h"
#include "platform/testing/engine_harness.h"
#include "city/city_layout.h"

namespace cc {
namespace {

struct Trip {
  const char* name;
  Vector3 from, to;
};

// On the default city: roads every 100 m from 0 to 400 along both axes.
const Trip kTrips[] = {
    {"straight along one road", {20, 0, 200}, {380, 0, 200}},
    {"one turn", {0, 0, 150}, {250, 0, 400}},
    {"across the city", {50, 0, 0}, {350, 0, 400}},
    {"from a road along x to one along z", {150, 0, 100}, {300, 0, 350}},
    {"back to the start's corner", {390, 0, 300}, {10, 0, 0}},
};

bool InACrossing(const CityLayout& city, Vector3 p) {
  const float slack = city.roadWidth / 2 + 0.5f;
  const auto near = [&](float v) { return std::fabs(v - std::round(v / city.blockPitch) * city.blockPitch) <= slack; };
  return near(p.x) && near(p.z);
}

TEST(CityRoutes, KeepToTheRoadsTurnAtCrossingsAndGoRoundNoExtraBlock) {
  EngineHarness h;
  const CityLayout city;
  h.RegisterScene("City", [city] { BuildCityLayout(city); });
  ASSERT_TRUE(h.LoadScene("City"));
  for (const Trip& trip : kTrips) {
    SCOPED_TRACE(trip.name);
    NavMeshPath path;
    ASSERT_TRUE(NavMeshQueries::CalculatePath(trip.from, trip.to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(Vector3::Distance(path.corners.front(), trip.from), 1.5f);
    EXPECT_LT(Vector3::Distance(path.corners.back(), trip.to), 1.5f);
    float length = 0;
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
      const Vector3 a = path.corners[i], b = path.corners[i + 1];
      length += Vector3::Distance(a, b);
      for (int step = 0; step <= 40; ++step) {
        const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(step) / 40);
        EXPECT_TRUE(city.OnRoad(p)) << "the route leaves the road at " << p.x << ", " << p.z;
      }
    }
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i)
      EXPECT_TRUE(InACrossing(city, path.corners[i]))
          << "a turn away from a crossing at " << path.corners[i].x << ", " << path.corners[i].z;
    // Any staircase through the grid is as short as another; going round a block more is not.
    const float blocks = std::fabs(trip.to.x - trip.from.x) + std::fabs(trip.to.z - trip.from.z);
    EXPECT_LE(length, blocks * 1.1f) << "the route goes round more than the way along the roads";
  }
}

}  // namespace
}  // namespace cc
