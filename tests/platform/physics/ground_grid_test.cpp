// The ground square's cell grid finds every triangle near a query exactly once, and the
// box-against-triangle test keeps every triangle that touches the box and only those.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "platform/physics/ground_grid.h"

namespace cc::physics_detail {
namespace {

struct Bounds {
  Vector3 min, max;
};

Bounds BoundsOf(const Vector3* t) {
  return {{std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}), std::min({t[0].z, t[1].z, t[2].z})},
          {std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y}), std::max({t[0].z, t[1].z, t[2].z})}};
}

bool Meet(const Bounds& a, Vector3 min, Vector3 max) {
  return !(a.max.x < min.x || a.min.x > max.x || a.max.y < min.y || a.min.y > max.y || a.max.z < min.z ||
           a.min.z > max.z);
}

// Long thin road faces, walls seen edge-on and small kerb pieces over a 100 m square.
std::vector<Vector3> RandomGround(std::mt19937& random, int count) {
  std::uniform_real_distribution<float> across(0, 100), height(-1, 4), reach(-30, 30);
  std::vector<Vector3> corners;
  for (int i = 0; i < count; ++i) {
    const Vector3 a{across(random), height(random), across(random)};
    switch (i % 3) {
      case 0:  // a flat face, up to 30 m across
        corners.insert(corners.end(), {a, a + Vector3{reach(random), 0, 0}, a + Vector3{0, 0, reach(random)}});
        break;
      case 1:  // a wall, a segment seen from above
        corners.insert(corners.end(), {a, a + Vector3{reach(random), 0, reach(random)}, a + Vector3{0, 3, 0}});
        break;
      default:  // any small piece
        corners.insert(corners.end(), {a, a + Vector3{1, 0.2f, 0}, a + Vector3{0, -0.2f, 1}});
    }
  }
  return corners;
}

TEST(GroundGridTest, FindsEachTriangleWhoseBoundsMeetTheQueryOnceAndNoOther) {
  std::mt19937 random(7);
  const std::vector<Vector3> corners = RandomGround(random, 600);
  GroundGrid grid;
  grid.Build(corners, {-30, -2, -30}, {130, 8, 130});
  std::uniform_real_distribution<float> at(-10, 110), size(0, 12), height(-1, 4);
  for (int query = 0; query < 300; ++query) {
    const Vector3 min{at(random), height(random), at(random)};
    const Vector3 max = min + Vector3{size(random), size(random) / 4, size(random)};
    std::multiset<int> found;
    ASSERT_TRUE(grid.ForEachNear(min, max, 1 << 20, [&](int triangle) { found.insert(triangle); }));
    std::set<int> expected;
    for (int t = 0; t < grid.triangleCount(); ++t)
      if (Meet(BoundsOf(&corners[static_cast<std::size_t>(3 * t)]), min, max)) expected.insert(t);
    // Bounds meeting is not overlap seen from above, so the grid may leave out a triangle whose
    // bounds meet the query's only where the triangle itself is not; every triangle it gives
    // must meet, once.
    for (int t : found) EXPECT_EQ(found.count(t), 1u) << "triangle " << t << " given twice";
    for (int t : found) EXPECT_TRUE(expected.count(t)) << "triangle " << t << " is not near the query";
    // A triangle that reaches into the query's middle seen from above is always given.
    const Vector3 middle = (min + max) * 0.5f;
    for (int t : expected) {
      const Vector3* c = &corners[static_cast<std::size_t>(3 * t)];
      const Vector3 e0 = c[1] - c[0], e1 = c[2] - c[0], p = middle - c[0];
      const float det = e0.x * e1.z - e0.z * e1.x;
      if (std::fabs(det) < 1e-3f) continue;
      const float u = (p.x * e1.z - p.z * e1.x) / det, v = (e0.x * p.z - e0.z * p.x) / det;
      if (u > 0.01f && v > 0.01f && u + v < 0.99f) {
        EXPECT_TRUE(found.count(t)) << "triangle " << t << " over the middle";
      }
    }
  }
}

TEST(GroundGridTest, AQueryOverTooManyCellsIsLeftToTheCallerAndOneBesideTheSquareFindsNothing) {
  GroundGrid grid;
  grid.Build({{0, 0, 0}, {100, 0, 0}, {0, 0, 100}}, {0, 0, 0}, {100, 0, 100});
  int visits = 0;
  EXPECT_FALSE(grid.ForEachNear({0, -1, 0}, {40, 1, 40}, 16, [&](int) { ++visits; }));
  EXPECT_EQ(visits, 0);
  EXPECT_TRUE(grid.ForEachNear({200, -1, 200}, {204, 1, 204}, 16, [&](int) { ++visits; }));
  EXPECT_EQ(visits, 0);
  EXPECT_TRUE(grid.ForEachNear({10, -1, 10}, {11, 1, 11}, 16, [&](int) { ++visits; }));
  EXPECT_EQ(visits, 1);
  EXPECT_TRUE(grid.ForEachNear({10, 0.5f, 10}, {11, 1, 11}, 16, [&](int) { ++visits; }));
  EXPECT_EQ(visits, 1) << "the flat triangle is below the query";
}

TEST(GroundGridTest, TriangleTouchesBoxKeepsExactlyTheTrianglesThatReachTheBox) {
  const Vector3 half{1, 0.5f, 2};
  struct Case {
    const char* what;
    Vector3 a, b, c;
    bool touches;
  };
  const Case cases[] = {
      {"floor under the box", {-5, -0.6f, -5}, {5, -0.6f, -5}, {0, -0.6f, 5}, false},
      {"floor cutting through the box", {-5, 0.2f, -5}, {5, 0.2f, -5}, {0, 0.2f, 5}, true},
      {"floor a hair under the box's bottom", {-5, -0.49f, -5}, {5, -0.49f, -5}, {0, -0.49f, 5}, true},
      {"wall beside the box", {1.2f, -1, -5}, {1.2f, -1, 5}, {1.2f, 3, 0}, false},
      {"wall through the box's side", {0.9f, -1, -5}, {0.9f, -1, 5}, {0.9f, 3, 0}, true},
      {"small triangle inside the box", {0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, true},
      // Its bounds hold the box's corner, but the triangle passes diagonally beside it.
      {"diagonal past a corner", {0.6f, -1, 2.6f}, {0.6f, 1, 2.6f}, {1.6f, 0, 1.6f}, false},
      {"diagonal across a corner", {0.6f, -1, 2.2f}, {0.6f, 1, 2.2f}, {1.2f, 0, 1.6f}, true},
      // Only the axis across the triangle's long edge and the box's upright edge separates
      // these: the box's faces and the slanted triangle's plane all leave them overlapping.
      {"slanted face past an upright edge", {0.5f, -3, 3}, {2, 3, 1.5f}, {3, 0, 3}, false},
      {"slanted face across an upright edge", {0.2f, -3, 2.6f}, {1.6f, 3, 1.2f}, {3, 0, 3}, true},
      {"huge face beyond the far end", {-100, -100, 2.01f}, {100, -100, 2.01f}, {0, 100, 2.01f}, false},
  };
  for (const Case& test : cases) {
    const Vector3 corners[3] = {test.a, test.b, test.c};
    EXPECT_EQ(TriangleTouchesBox(corners, half), test.touches) << test.what;
  }
}

}  // namespace
}  // namespace cc::physics_detail
