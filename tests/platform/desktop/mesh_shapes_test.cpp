// The renderer's shapes: wheels are round and roll about their axle, pieces face outwards, and
// every shape stays within the unit box its object's scale sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "platform/desktop/mesh_shapes.h"

namespace cc {
namespace {

Vector3 At(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vector3 Normal(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

TEST(MeshShapes, WheelIsRoundAboutItsAxleWithRubberOutsideAndPaintedRim) {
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

TEST(MeshShapes, EveryShapeFitsTheUnitBoxAndFacesOutwards) {
  for (const std::string_view name : NamedShapes()) {
    SCOPED_TRACE(std::string(name));
    const MeshVertices shape = ShapeVerticesFor(name);
    ASSERT_FALSE(shape.empty());
    ASSERT_EQ(shape.size() % 3, 0u);
    const float limit = name == "Plane" ? 5.0f : 0.5f;
    for (const MeshVertex& v : shape) {
      for (const float c : v.position) EXPECT_LE(std::fabs(c), limit + 1e-4f);
      EXPECT_NEAR(Normal(v).Magnitude(), 1.0f, 1e-3f);
    }
    if (name == "Plane" || name == "Quad" || name == "car_wheel") continue;  // open or hollow shapes
    // Closed pieces: every triangle's normal points away from the piece's middle.
    Vector3 middle;
    for (const MeshVertex& v : shape) middle += At(v);
    middle = middle / static_cast<float>(shape.size());
    for (std::size_t i = 0; i < shape.size(); i += 3) {
      const Vector3 centre = (At(shape[i]) + At(shape[i + 1]) + At(shape[i + 2])) / 3.0f;
      EXPECT_GE(Vector3::Dot(Normal(shape[i]), centre - middle), -1e-4f) << "triangle " << i / 3;
    }
  }
}

TEST(MeshShapes, UnknownNamesAreBoxesAndCarPartsAreShaped) {
  EXPECT_EQ(ShapeVerticesFor("no such mesh").size(), BoxVertices().size());
  EXPECT_EQ(ShapeVerticesFor("building").size(), BoxVertices().size());
  // A wing is thicker at its leading edge (front, +z) than at its trailing edge.
  float front = 0, rear = 0;
  for (const MeshVertex& v : ShapeVerticesFor("car_wing")) {
    const Vector3 p = At(v);
    if (p.z > 0.3f) front = std::max(front, p.y);
    if (p.z < -0.45f) rear = std::max(rear, p.y);
  }
  EXPECT_GT(front, 0.4f);
  EXPECT_LE(rear, 0.2f + 1e-4f);
}

}  // namespace
}  // namespace cc
