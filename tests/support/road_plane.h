#pragma once
// A flat square of road for navigation mesh tests.

#include "platform/navigation/navmesh.h"

namespace cc::test {

// Road centred on `center`, `sizeX` by `sizeZ` metres.
inline void AddPlane(NavMeshGeometry& g, Vector3 center, float sizeX, float sizeZ) {
  const float hx = sizeX / 2, hz = sizeZ / 2;
  g.AddQuad(center + Vector3{-hx, 0, -hz}, center + Vector3{-hx, 0, hz}, center + Vector3{hx, 0, hz},
            center + Vector3{hx, 0, -hz});
}

}  // namespace cc::test
