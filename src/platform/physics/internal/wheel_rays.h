// Where wheel rays look: flat grids of the ground squares and of the bodies near each car.
#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/cell_index.h"
#include "platform/physics/internal/physics_bullet.h"
#include "platform/physics/internal/physics_state.h"

namespace cc {

namespace physics_detail {

// Where wheel rays look. A wheel's ray is short and points down, so instead of walking the
// broadphase's trees for every wheel it asks two flat grids: the ground squares whose meshes
// reach the ray's cell (rebuilt when a square changes), and the bodies and standing non-ground
// colliders near it (rebuilt once per step, on the step's first wheel ray, from the poses the
// step has just integrated). Like the broadphase's ray test it sees everything that pushes,
// except the car's own body.
struct WheelRays {
  static constexpr float kMoverCell = 8;        // metres
  static constexpr int kMaxMoverCells = 64;     // a larger thing is tried by every ray

  using CellKey = std::int64_t;
  static CellKey Key(int x, int z) {
    return static_cast<CellKey>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                static_cast<std::uint32_t>(z));
  }
  static int CellOf(float coordinate, float cell) {
    constexpr float kFar = 1e7f;  // keeps a body that flew off (or a NaN) from overflowing the cell number
    if (!(coordinate > -kFar)) coordinate = -kFar;
    if (!(coordinate < kFar)) coordinate = kFar;
    return static_cast<int>(std::floor(coordinate / cell));
  }

  CellIndex<GroundTile*> groundCells;
  // A body or standing solid that pushes, with its bounds for the step, so a ray passing beside
  // it is turned away without reading the object.
  struct Mover {
    const btCollisionObject* object;
    btVector3 min, max;
  };
  CellIndex<const Mover*> moverCells;
  std::vector<Mover> indexedMovers;
  std::vector<const Mover*> wideMovers;
  std::vector<const btCollisionObject*> movers;  // bodies in the world and standing non-ground solids
  std::uint64_t indexedStep = ~std::uint64_t{0};
  std::uint64_t step = 0;  // the world's step now running

  void IndexGround(const std::vector<GroundTile*>& tiles, float cell);

  void IndexMovers();

  struct Closest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
  };

  // The nearest hit so far. Triangles of the ground are tried with the same test as a ray
  // through the mesh's tree (both faces count; the normal faces the ray's start).
  struct GroundHit : btTriangleRaycastCallback {
    static constexpr int kMaxGridCells = 16;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    const btCollisionObject* trying = nullptr;

    GroundHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}

    void Take(btScalar fraction, const btVector3& hitNormal, const btCollisionObject* hit) {
      m_hitFraction = fraction;
      normal = hitNormal;
      object = hit;
    }
    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
      Take(fraction, hitNormal, trying);
      return fraction;
    }

    // False when the ray crosses too many cells of the square's grid to try them one by one.
    bool TryGrid(const GroundTile& tile, const btVector3& rayMin, const btVector3& rayMax) {
      // A little wider than the ray: the triangle test takes hits a hair outside an edge.
      constexpr float kPad = 0.01f;
      const Vector3 pad{kPad, kPad, kPad};
      trying = tile.object.get();
      return tile.grid.ForEachNear(FromBt(rayMin) - pad, FromBt(rayMax) + pad, kMaxGridCells, [&](int triangle) {
        const Vector3* corner = tile.grid.Corners(triangle);
        btVector3 corners[3] = {ToBt(corner[0]), ToBt(corner[1]), ToBt(corner[2])};
        processTriangle(corners, 0, triangle);
      });
    }
  };

  // Whether the segment from → to passes through the box of these half sizes about the origin.
  static bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& half);

  // False only when the object is boxes (a car's body) and the ray passes beside every one of
  // them, grown a little past their margins: the ray test against it could find nothing.
  static bool MayMeetBoxes(const btCollisionObject& object, const btVector3& from, const btVector3& to);

  static void Try(const Mover& mover, const btTransform& from, const btTransform& to, const btVector3& rayMin,
                  const btVector3& rayMax, Closest& closest);

  // Visits the entries of the cells the ray's bounds cover; a ray over many cells visits all.
  template <class Value, class Visit>
  static void InCells(const CellIndex<Value>& cells, const btVector3& rayMin, const btVector3& rayMax, float cell,
                      Visit visit);

  // What the rays of one car may meet, gathered once for all its wheels: the ground triangles
  // and the bodies near the space the rays sweep. A ray reaching outside it asks the cells.
  struct Near {
    struct Triangle {
      Vector3 corners[3];
      btVector3 min, max;
      int index;
      const btCollisionObject* tile;
    };
    const btCollisionObject* self = nullptr;  // the car; none while nothing is gathered
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    std::vector<Triangle> triangles;
    std::vector<const GroundTile*> treeTiles;  // squares whose grid the space covers too widely
    std::vector<const Mover*> movers;
  } near;

  void GatherNear(const btVector3& min, const btVector3& max, const btCollisionObject* self, float groundCell);

  // The ray from → to of the car whose surroundings are gathered, inside their space.
  const btCollisionObject* CastNear(const btVector3& from, const btVector3& to, const btVector3& rayMin,
                                    const btVector3& rayMax, btVehicleRaycaster::btVehicleRaycasterResult& result);

  // A ray across many cells of a square walks the square's mesh tree instead of its grid.
  static void TryTree(const GroundTile& tile, const btTransform& from, const btTransform& to, GroundHit& ground,
                      Closest& closest);

  static const btCollisionObject* Answer(const btVector3& from, const btVector3& to, GroundHit& ground,
                                         const Closest& closest, btVehicleRaycaster::btVehicleRaycasterResult& result);

  // The closest thing that pushes along from → to, other than `self`.
  const btCollisionObject* Cast(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                                float groundCell, btVehicleRaycaster::btVehicleRaycasterResult& result);
};

struct VehicleRaycaster : btVehicleRaycaster {
  WheelRays* rays = nullptr;
  const btCollisionObject* self = nullptr;
  float groundCell = 100;

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    return const_cast<btCollisionObject*>(rays->Cast(from, to, self, groundCell, result));
  }
  // The car's rays will all lie within min..max: what they may meet is gathered once.
  void GatherNear(const btVector3& min, const btVector3& max) { rays->GatherNear(min, max, self, groundCell); }
  void ForgetNear() { rays->near.self = nullptr; }
};

}  // namespace physics_detail

}  // namespace cc
