// The game's meshes: the car's pieces are shaped (round wheels that roll, a wing with a thick
// leading edge), every shape faces outwards within the unit box, and the city's surfaces and
// the cars' shine and shade are what the renderer is told.
#include "presentation/game_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/mesh_library.h"
#include "platform/testing/engine_harness.h"
#include "presentation/car_shapes.h"
#include "support/mesh_checks.h"

namespace cc {
namespace {

using test::At;

TEST(GameMeshes, WheelIsRoundAboutItsAxleWithRubberOutsideAndPaintedRim) {
  const MeshVertices wheel = WheelVertices();
  ASSERT_FALSE(wheel.empty());
  float outermost = 0;
  int treadPoints = 0;
  for (const MeshVertex& v : wheel) {
    const Vector3 p = At(v);
    const float radius = std::hypot(p.y, p.z);
    outermost = std::max(outermost, radius);
    if (radius > 0.499f) {
      ++treadPoints;
      EXPECT_NEAR(radius, 0.5f, 1e-4f);
      EXPECT_EQ(v.color[3], 0) << "the tread is rubber, not paint";
    }
    EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
  }
  EXPECT_NEAR(outermost, 0.5f, 1e-4f);
  EXPECT_GE(treadPoints, 60) << "enough points round the tread to look round";

  // The box's corner (0.5, 0.5) in the wheel's plane lies well outside the wheel.
  EXPECT_LT(outermost, std::hypot(0.5f, 0.5f) * 0.75f);

  // The rim face shows spokes: painted and unpainted sectors alternate, so rolling shows.
  int painted = 0, dark = 0;
  for (std::size_t i = 0; i < wheel.size(); i += 3) {
    const Vector3 centre = (At(wheel[i]) + At(wheel[i + 1]) + At(wheel[i + 2])) / 3.0f;
    const float radius = std::hypot(centre.y, centre.z);
    if (centre.x > 0.41f && radius > 0.15f && radius < 0.25f) (wheel[i].color[3] > 0.5f ? painted : dark)++;
  }
  EXPECT_GT(painted, 0);
  EXPECT_GT(dark, 0);
}

TEST(GameMeshes, EveryShapeFitsTheUnitBoxAndFacesOutwards) {
  EngineHarness h;
  RegisterGameMeshes();
  int shaped = 0;
  for (const std::string& name : MeshLibrary::Names()) {
    SCOPED_TRACE(name);
    const MeshLook* look = MeshLibrary::Find(name);
    ASSERT_NE(look, nullptr);
    if (look->shape == nullptr) continue;  // a surface on the box
    ++shaped;
    test::ExpectUnitShape(*look->shape, 0.5f, name != "car_wheel");  // the wheel is hollow
  }
  EXPECT_EQ(shaped, 10) << "wheel, body, glass, roof, lamp, bumper and the four body kit pieces";
}

TEST(GameMeshes, AWingIsThickerAtItsLeadingEdge) {
  float front = 0, rear = 0;
  for (const MeshVertex& v : CarWingVertices()) {
    const Vector3 p = At(v);
    if (p.z > 0.3f) front = std::max(front, p.y);
    if (p.z < -0.45f) rear = std::max(rear, p.y);
  }
  EXPECT_GT(front, 0.4f);
  EXPECT_LE(rear, 0.2f + 1e-4f);
}

TEST(GameMeshes, TheCitysSurfacesAndTheCarsShineAndShadeAreRegisteredEachRun) {
  {
    EngineHarness h;
    RegisterGameMeshes();
    const MeshLook* road = MeshLibrary::Find("road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->pattern, SurfacePattern::Road);
    EXPECT_TRUE(road->squareDiffers);
    EXPECT_EQ(road->squarePattern, SurfacePattern::Crossing) << "a square piece of road is a crossing";
    const struct {
      const char* mesh;
      SurfacePattern pattern;
    } surfaces[] = {{"pavement", SurfacePattern::Pavement},
                    {"building", SurfacePattern::Building},
                    {"garage_floor", SurfacePattern::Tiles}};
    for (const auto& s : surfaces) {
      const MeshLook* look = MeshLibrary::Find(s.mesh);
      ASSERT_NE(look, nullptr) << s.mesh;
      EXPECT_EQ(look->pattern, s.pattern) << s.mesh;
      EXPECT_EQ(look->shape, nullptr) << s.mesh << " draws on the box";
    }
    EXPECT_FLOAT_EQ(MeshLibrary::Find("car_glass")->gloss, 0.9f);
    EXPECT_FLOAT_EQ(MeshLibrary::Find("car_wheel")->gloss, 0.3f);
    EXPECT_TRUE(MeshLibrary::Find("car_body")->contactShadow);
    EXPECT_FALSE(MeshLibrary::Find("car_roof")->contactShadow);

    const auto version = MeshLibrary::Version();
    RegisterGameMeshes();
    EXPECT_EQ(MeshLibrary::Version(), version) << "registering again uploads nothing again";
  }
  EngineHarness next;
  EXPECT_EQ(MeshLibrary::Find("road"), nullptr) << "every run registers its own";
}

}  // namespace
}  // namespace cc
