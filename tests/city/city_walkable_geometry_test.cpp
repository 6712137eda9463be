// The city's ground for the navigation mesh, worked out from its layout, is exactly what the
// built city's walkables give (so a mesh prepared from it is the one the map takes).
#include "city/city_walkable_geometry.h"

#include <gtest/gtest.h>

#include "city/parked_cars.h"
#include "platform/navigation/navmesh_cache.h"
#include "platform/navigation/navmesh_walkable.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

TEST(CityWalkableGeometry, MatchesTheBuiltCitysWalkablesVertexForVertex) {
  CityLayout small;
  small.size = 300;
  for (const CityLayout& layout : {CityLayout{}, small}) {
    EngineHarness h;
    h.RegisterScene("City", [layout] {
      BuildCityLayout(layout);
      PlaceParkedCars(layout);
    });
    ASSERT_TRUE(h.LoadScene("City"));
    NavMeshGeometry built;
    for (const NavMeshWalkable* walkable : FindObjectsOfType<NavMeshWalkable>()) walkable->AppendWorldGeometry(built);
    const NavMeshGeometry worked = CityWalkableGeometry(layout);
    ASSERT_EQ(worked.vertices.size(), built.vertices.size()) << layout.size;
    EXPECT_EQ(worked.triangles, built.triangles) << layout.size;
    int different = 0;
    for (std::size_t i = 0; i < built.vertices.size(); ++i)
      different += !(worked.vertices[i] == built.vertices[i]);
    EXPECT_EQ(different, 0) << layout.size;
    EXPECT_EQ(NavMeshCacheKey(worked, {}), NavMeshCacheKey(built, {})) << layout.size;
  }
}

}  // namespace
}  // namespace cc
