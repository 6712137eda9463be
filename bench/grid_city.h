#pragma once
// A procedurally generated grid city for benchmarks: straight roads on a square grid,
// the blocks between them left empty. Plain triangles, so the navigation mesh and the
// physics benchmarks can share it.

#include <random>
#include <vector>

#include "platform/base/math.h"

namespace cc {

struct GridCity {
  float size = 1000;        // metres along x and z, from the origin
  float blockPitch = 100;   // distance between neighbouring road centrelines
  float roadWidth = 10;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // up-facing: clockwise seen from above

  int RoadsPerAxis() const { return static_cast<int>(size / blockPitch) + 1; }

  // A point on a road, at least `edgeMargin` metres inside its edges.
  Vector3 RandomRoadPoint(std::mt19937& rng, float edgeMargin = 2.5f) const {
    std::uniform_int_distribution<int> road(0, RoadsPerAxis() - 1);
    std::uniform_real_distribution<float> along(0, size);
    std::uniform_real_distribution<float> across(-(roadWidth / 2 - edgeMargin), roadWidth / 2 - edgeMargin);
    const float centre = static_cast<float>(road(rng)) * blockPitch + across(rng);
    const float at = along(rng);
    return std::bernoulli_distribution(0.5)(rng) ? Vector3{at, 0, centre} : Vector3{centre, 0, at};
  }
};

namespace grid_city_detail {
inline void AddFlatQuad(GridCity& city, float x0, float z0, float x1, float z1) {
  const int base = static_cast<int>(city.vertices.size());
  city.vertices.insert(city.vertices.end(), {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}});
  city.triangles.insert(city.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace grid_city_detail

// Crossings are squares of their own and road pieces run between them, so no triangle
// is longer than a block.
inline GridCity MakeGridCity(float size = 1000, float blockPitch = 100, float roadWidth = 10) {
  GridCity city;
  city.size = size;
  city.blockPitch = blockPitch;
  city.roadWidth = roadWidth;
  const int n = city.RoadsPerAxis();
  const float h = roadWidth / 2;
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * blockPitch;
    for (int j = 0; j < n; ++j) {
      const float b = static_cast<float>(j) * blockPitch;
      grid_city_detail::AddFlatQuad(city, a - h, b - h, a + h, b + h);  // crossing
      if (j + 1 < n) {
        const float next = b + blockPitch;
        grid_city_detail::AddFlatQuad(city, a - h, b + h, a + h, next - h);  // road along z
        grid_city_detail::AddFlatQuad(city, b + h, a - h, next - h, a + h);  // road along x
      }
    }
  }
  return city;
}

}  // namespace cc
