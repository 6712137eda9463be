#pragma once
// Checks on a unit-sized triangle list: whole triangles, unit normals, within a box of the given
// half size, and for a closed piece every triangle facing away from its middle.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh_library.h"

namespace cc::test {

inline Vector3 At(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
inline Vector3 Normal(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

inline void ExpectUnitShape(const MeshVertices& shape, float halfSize, bool closed) {
  ASSERT_FALSE(shape.empty());
  ASSERT_EQ(shape.size() % 3, 0u);
  for (const MeshVertex& v : shape) {
    for (const float c : v.position) EXPECT_LE(std::fabs(c), halfSize + 1e-4f);
    EXPECT_NEAR(Normal(v).Magnitude(), 1.0f, 1e-3f);
  }
  if (!closed) return;
  Vector3 middle;
  for (const MeshVertex& v : shape) middle += At(v);
  middle = middle / static_cast<float>(shape.size());
  for (std::size_t i = 0; i < shape.size(); i += 3) {
    const Vector3 centre = (At(shape[i]) + At(shape[i + 1]) + At(shape[i + 2])) / 3.0f;
    EXPECT_GE(Vector3::Dot(Normal(shape[i]), centre - middle), -1e-4f) << "triangle " << i / 3;
  }
}

}  // namespace cc::test
