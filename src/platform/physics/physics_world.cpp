// The physics world on Bullet: bodies, colliders, wheels and trigger volumes of the scene
// objects, their syncing with the Transforms, and the trigger-enter notifications.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/physics/cell_index.h"
#include "platform/physics/ground_contacts.h"
#include "platform/physics/ground_grid.h"
#include "platform/physics/physics.h"
#include "platform/core/time.h"

namespace cc {

namespace {

enum UserKind { kColliderUser = 1, kBodyUser = 2, kGroundUser = 3 };

// Standing pieces are merged into one triangle mesh per square of this many metres.
constexpr float kGroundTileSize = 100;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()).Normalized(); }
btTransform Pose(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(Vector3 v) { return std::max({v.x, v.y, v.z}); }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The collider's own pose in the world: its object's pose moved by its centre offset.
btTransform ColliderWorldPose(const Collider& collider) {
  const Transform& t = collider.transform();
  const Vector3 offset = Vector3::Scale(collider.center(), t.lossyScale());
  const Quaternion rotation = t.rotation();
  return Pose(t.position() + rotation * offset, rotation);
}

}  // namespace

namespace physics_detail {

struct BodyState;

enum class Home { None, Static, Ground, Trigger, Member, Wheel };

struct GroundTile;

struct ColliderState {
  Collider* collider = nullptr;
  Home home = Home::None;
  BodyState* body = nullptr;  // the body that moves it
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<const CollisionMesh> mesh;  // kept alive for the mesh interface
  std::vector<int> indices;                   // checked triangle indices
  std::vector<Vector3> groundVertices;        // a standing piece's corners in world space
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionObject> object;  // static and trigger colliders
  GroundTile* tile = nullptr;                 // standing boxes and meshes
  std::uint64_t seenStamp = 0;
  std::uint64_t poseStep = ~std::uint64_t{0};  // a wheel: the body's step its shown pose was made for
  Vector3 builtScale{1, 1, 1};
  int wheelIndex = -1;
  bool pending = false;
  bool watched = false;  // standing or a trigger of its own: its Transform reports its moves
};

// The standing boxes and meshes of one square of the map as one triangle mesh in world space:
// a wheel ray walks one tree of triangles instead of a convex test against each piece's box,
// and the broadphase holds one entry per square instead of one per piece.
struct GroundTile {
  std::pair<int, int> key;
  std::vector<ColliderState*> members;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::vector<ColliderState*> owners;  // per triangle
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::unique_ptr<btCollisionObject> object;
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};  // of the built mesh, in world space
  GroundGrid grid;  // the triangles by the cells of the square they reach
  bool dirty = false;
};

struct VehicleRaycaster;

struct BodyState {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;  // a CarVehicle
  std::vector<ColliderState*> members;
  std::vector<ColliderState*> wheels;
  std::vector<ColliderState*> triggers;
  Vector3 com;  // centre of mass offset used by the built body
  std::uint64_t seenStamp = 0;
  std::uint64_t stepsTaken = 0;  // steps since the body was built
  float lastStep = 0.02f;
  bool rebuild = true;
  bool inWorld = false;
};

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

  void IndexGround(const std::vector<GroundTile*>& tiles, float cell) {
    groundCells.Clear();
    for (GroundTile* tile : tiles) {
      if (!tile->object) continue;
      for (int x = CellOf(tile->aabbMin.x(), cell); x <= CellOf(tile->aabbMax.x(), cell); ++x)
        for (int z = CellOf(tile->aabbMin.z(), cell); z <= CellOf(tile->aabbMax.z(), cell); ++z)
          groundCells.Add(Key(x, z), tile);
    }
    groundCells.Finish();
  }

  void IndexMovers() {
    indexedStep = step;
    moverCells.Clear();
    wideMovers.clear();
    indexedMovers.clear();
    for (const btCollisionObject* object : movers) {
      if (!object->hasContactResponse()) continue;
      Mover& mover = indexedMovers.emplace_back();
      mover.object = object;
      object->getCollisionShape()->getAabb(object->getWorldTransform(), mover.min, mover.max);
    }
    for (const Mover& mover : indexedMovers) {  // filled: the pointers stay good
      const int x0 = CellOf(mover.min.x(), kMoverCell), x1 = CellOf(mover.max.x(), kMoverCell);
      const int z0 = CellOf(mover.min.z(), kMoverCell), z1 = CellOf(mover.max.z(), kMoverCell);
      if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxMoverCells) {
        wideMovers.push_back(&mover);
        continue;
      }
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) moverCells.Add(Key(x, z), &mover);
    }
    moverCells.Finish();
  }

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
  static bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& half) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
      const float start = from[axis], along = to[axis] - start;
      if (along == 0) {
        if (start < -half[axis] || start > half[axis]) return false;
        continue;
      }
      float t0 = (-half[axis] - start) / along, t1 = (half[axis] - start) / along;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    return true;
  }

  // False only when the object is boxes (a car's body) and the ray passes beside every one of
  // them, grown a little past their margins: the ray test against it could find nothing.
  static bool MayMeetBoxes(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    constexpr float kSpare = 0.01f;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      const btCollisionShape* child = compound->getChildShape(i);
      if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      const btTransform pose = object.getWorldTransform() * compound->getChildTransform(i);
      const btVector3 half =
          static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin() + btVector3(kSpare, kSpare, kSpare);
      if (SegmentMeetsBox(pose.invXform(from), pose.invXform(to), half)) return true;
    }
    return false;
  }

  static void Try(const Mover& mover, const btTransform& from, const btTransform& to, const btVector3& rayMin,
                  const btVector3& rayMax, Closest& closest) {
    if (!TestAabbAgainstAabb2(rayMin, rayMax, mover.min, mover.max)) return;
    const btCollisionObject& object = *mover.object;
    if (!MayMeetBoxes(object, from.getOrigin(), to.getOrigin())) return;
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                    object.getWorldTransform(), closest);
  }

  // Visits the entries of the cells the ray's bounds cover; a ray over many cells visits all.
  template <class Value, class Visit>
  static void InCells(const CellIndex<Value>& cells, const btVector3& rayMin, const btVector3& rayMax, float cell,
                      Visit visit) {
    constexpr long kManyCells = 16;
    const int x0 = CellOf(rayMin.x(), cell), x1 = CellOf(rayMax.x(), cell);
    const int z0 = CellOf(rayMin.z(), cell), z1 = CellOf(rayMax.z(), cell);
    if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > kManyCells) {
      cells.ForEachValue(visit);
      return;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells.ForEachIn(Key(x, z), visit);
  }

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

  void GatherNear(const btVector3& min, const btVector3& max, const btCollisionObject* self, float groundCell) {
    if (indexedStep != step) IndexMovers();
    near.self = self;
    near.min = min;
    near.max = max;
    near.triangles.clear();
    near.treeTiles.clear();
    near.movers.clear();
    constexpr float kPad = 0.01f;  // as a single ray's grid look-up
    const Vector3 pad{kPad, kPad, kPad};
    const GroundTile* seen[4] = {};
    int seenCount = 0;
    InCells(groundCells, min, max, groundCell, [&](GroundTile* tile) {
      for (int i = 0; i < seenCount; ++i)
        if (seen[i] == tile) return;
      if (seenCount < 4) seen[seenCount++] = tile;
      else if (std::find(near.treeTiles.begin(), near.treeTiles.end(), tile) != near.treeTiles.end()) return;
      if (!TestAabbAgainstAabb2(min, max, tile->aabbMin, tile->aabbMax)) return;
      const bool gridded = tile->grid.ForEachNear(FromBt(min) - pad, FromBt(max) + pad, GroundHit::kMaxGridCells, [&](int t) {
        const Vector3* c = tile->grid.Corners(t);
        Near::Triangle& triangle = near.triangles.emplace_back();
        for (int k = 0; k < 3; ++k) triangle.corners[k] = c[k];
        triangle.min = ToBt(c[0]);
        triangle.max = ToBt(c[0]);
        for (int k = 1; k < 3; ++k) {
          triangle.min.setMin(ToBt(c[k]));
          triangle.max.setMax(ToBt(c[k]));
        }
        triangle.index = t;
        triangle.tile = tile->object.get();
      });
      if (!gridded) near.treeTiles.push_back(tile);
    });
    auto keep = [&](const Mover* mover) {
      if (mover->object == self || !TestAabbAgainstAabb2(min, max, mover->min, mover->max)) return;
      if (std::find(near.movers.begin(), near.movers.end(), mover) == near.movers.end()) near.movers.push_back(mover);
    };
    InCells(moverCells, min, max, kMoverCell, keep);
    for (const Mover* mover : wideMovers) keep(mover);
  }

  // The ray from → to of the car whose surroundings are gathered, inside their space.
  const btCollisionObject* CastNear(const btVector3& from, const btVector3& to, const btVector3& rayMin,
                                    const btVector3& rayMax, btVehicleRaycaster::btVehicleRaycasterResult& result) {
    constexpr float kPad = 0.01f;
    const btVector3 pad(kPad, kPad, kPad), padMin = rayMin - pad, padMax = rayMax + pad;
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    GroundHit ground(from, to);
    for (const Near::Triangle& triangle : near.triangles) {
      if (!TestAabbAgainstAabb2(padMin, padMax, triangle.min, triangle.max)) continue;
      btVector3 corners[3] = {ToBt(triangle.corners[0]), ToBt(triangle.corners[1]), ToBt(triangle.corners[2])};
      ground.trying = triangle.tile;
      ground.processTriangle(corners, 0, triangle.index);
    }
    Closest closest(from, to);
    for (const GroundTile* tile : near.treeTiles) TryTree(*tile, fromPose, toPose, ground, closest);
    closest.m_closestHitFraction = ground.m_hitFraction;
    closest.m_collisionObject = nullptr;
    for (const Mover* mover : near.movers) Try(*mover, fromPose, toPose, rayMin, rayMax, closest);
    return Answer(from, to, ground, closest, result);
  }

  // A ray across many cells of a square walks the square's mesh tree instead of its grid.
  static void TryTree(const GroundTile& tile, const btTransform& from, const btTransform& to, GroundHit& ground,
                      Closest& closest) {
    closest.m_closestHitFraction = ground.m_hitFraction;
    btCollisionWorld::rayTestSingle(from, to, tile.object.get(), tile.shape.get(), tile.object->getWorldTransform(),
                                    closest);
    if (closest.m_collisionObject == tile.object.get() && closest.m_closestHitFraction < ground.m_hitFraction)
      ground.Take(closest.m_closestHitFraction, closest.m_hitNormalWorld, tile.object.get());
    closest.m_collisionObject = nullptr;
  }

  static const btCollisionObject* Answer(const btVector3& from, const btVector3& to, GroundHit& ground,
                                         const Closest& closest, btVehicleRaycaster::btVehicleRaycasterResult& result) {
    if (closest.hasHit()) ground.Take(closest.m_closestHitFraction, closest.m_hitNormalWorld, closest.m_collisionObject);
    if (ground.object == nullptr) return nullptr;
    result.m_hitPointInWorld.setInterpolate3(from, to, ground.m_hitFraction);
    result.m_hitNormalInWorld = ground.normal.normalized();
    result.m_distFraction = ground.m_hitFraction;
    return ground.object;
  }

  // The closest thing that pushes along from → to, other than `self`.
  const btCollisionObject* Cast(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                                float groundCell, btVehicleRaycaster::btVehicleRaycasterResult& result) {
    if (indexedStep != step) IndexMovers();
    btVector3 rayMin = from, rayMax = from;
    rayMin.setMin(to);
    rayMax.setMax(to);
    if (near.self == self && self != nullptr && rayMin.x() >= near.min.x() && rayMin.y() >= near.min.y() &&
        rayMin.z() >= near.min.z() && rayMax.x() <= near.max.x() && rayMax.y() <= near.max.y() &&
        rayMax.z() <= near.max.z())
      return CastNear(from, to, rayMin, rayMax, result);
    Closest closest(from, to);
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    // Each square once, though its mesh may reach more than one cell the ray covers.
    GroundTile* seen[4] = {};
    int seenCount = 0;
    GroundHit ground(from, to);
    InCells(groundCells, rayMin, rayMax, groundCell, [&](GroundTile* tile) {
      for (int i = 0; i < seenCount; ++i)
        if (seen[i] == tile) return;
      if (seenCount < 4) seen[seenCount++] = tile;  // past four, a square may be tried twice: same answer
      if (!TestAabbAgainstAabb2(rayMin, rayMax, tile->aabbMin, tile->aabbMax)) return;
      if (!ground.TryGrid(*tile, rayMin, rayMax)) TryTree(*tile, fromPose, toPose, ground, closest);
    });
    // Bodies and standing solids: only nearer than the ground counts.
    closest.m_closestHitFraction = ground.m_hitFraction;
    closest.m_collisionObject = nullptr;
    auto tryMover = [&](const Mover* mover) {
      if (mover->object != self) Try(*mover, fromPose, toPose, rayMin, rayMax, closest);
    };
    InCells(moverCells, rayMin, rayMax, kMoverCell, tryMover);
    for (const Mover* mover : wideMovers) tryMover(mover);
    return Answer(from, to, ground, closest, result);
  }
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

// A car's step: where each wheel meets the ground, the springs' push, the tyres' grip and how
// far each wheel turned. The wheels' shown poses are not made here: a wheel collider makes its
// own when a frame asks for it, at most once a step. (Nor is the library's km/h reading kept:
// the game reads the body's velocity.)
struct CarVehicle final : btRaycastVehicle {
  CarVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, VehicleRaycaster* raycaster)
      : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(raycaster) {}

  void updateVehicle(btScalar step) override {
    btRigidBody& chassis = *getRigidBody();
    GatherAlongRays();
    for (int i = 0; i < getNumWheels(); ++i) rayCast(m_wheelInfo[i]);  // places the wheel's hub first
    raycaster_->ForgetNear();
    updateSuspension(step);
    for (int i = 0; i < getNumWheels(); ++i) {
      const btWheelInfo& wheel = m_wheelInfo[i];
      const btScalar force = std::min(wheel.m_wheelsSuspensionForce, wheel.m_maxSuspensionForce);
      chassis.applyImpulse(wheel.m_raycastInfo.m_contactNormalWS * force * step,
                           wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition());
    }
    updateFriction(step);
    const btMatrix3x3& basis = getChassisWorldTransform().getBasis();
    const btVector3 forward(basis[0][getForwardAxis()], basis[1][getForwardAxis()], basis[2][getForwardAxis()]);
    for (int i = 0; i < getNumWheels(); ++i) {
      btWheelInfo& wheel = m_wheelInfo[i];
      if (wheel.m_raycastInfo.m_isInContact) {
        // Rolling: the speed of the hub along the ground, in the car's forward direction.
        const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
        const btVector3 along = forward - normal * forward.dot(normal);
        const btVector3 hub =
            chassis.getVelocityInLocalPoint(wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition());
        wheel.m_deltaRotation = along.dot(hub) * step / wheel.m_wheelsRadius;
      }
      wheel.m_rotation += wheel.m_deltaRotation;
      wheel.m_deltaRotation *= btScalar(0.99);  // a wheel in the air slowly stops turning
    }
  }

 private:
  // The space every wheel's ray sweeps this step (each from its hub down its travel and radius),
  // a little wider, so the raycaster looks up what lies there once for the four.
  void GatherAlongRays() {
    if (getNumWheels() == 0) return;
    const btTransform& chassis = getChassisWorldTransform();
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max = -min;
    for (int i = 0; i < getNumWheels(); ++i) {
      const btWheelInfo& wheel = m_wheelInfo[i];
      const btVector3 from = chassis * wheel.m_chassisConnectionPointCS;
      const btVector3 to = from + chassis.getBasis() * wheel.m_wheelDirectionCS *
                                      (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
      min.setMin(from);
      min.setMin(to);
      max.setMax(from);
      max.setMax(to);
    }
    constexpr btScalar kSpare = 0.01f;
    const btVector3 spare(kSpare, kSpare, kSpare);
    raycaster_->GatherNear(min - spare, max + spare);
  }

  VehicleRaycaster* raycaster_;
};

}  // namespace physics_detail

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::Home;

// Which pairs the broadphase hands on: nothing between two things that stand still, no
// trigger against a trigger, and no trigger against the body that carries it.
struct PairFilter : btOverlapFilterCallback {
  static bool Dynamic(const btCollisionObject* object) {
    return object->getUserIndex() == kBodyUser && !object->isStaticOrKinematicObject();
  }
  static bool Moving(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyUser) return !object->isStaticObject();
    if (object->getUserIndex() == kGroundUser) return false;
    const auto* state = static_cast<const ColliderState*>(object->getUserPointer());
    return state != nullptr && state->body != nullptr;
  }
  static bool Trigger(const btCollisionObject* object) { return !object->hasContactResponse(); }
  static const BodyState* Carrier(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyUser) return static_cast<const BodyState*>(object->getUserPointer());
    if (object->getUserIndex() == kGroundUser) return nullptr;
    const auto* state = static_cast<const ColliderState*>(object->getUserPointer());
    return state != nullptr ? state->body : nullptr;
  }

  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
      return false;
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const bool triggerA = Trigger(a), triggerB = Trigger(b);
    if (triggerA && triggerB) return false;
    if (triggerA || triggerB) {
      const BodyState* carrierA = Carrier(a);
      if (carrierA != nullptr && carrierA == Carrier(b)) return false;
      return Moving(a) || Moving(b);
    }
    return Dynamic(a) || Dynamic(b);
  }
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;

  std::unordered_set<ColliderState*> colliders;
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<ColliderState*> pending;
  // Static colliders and triggers not carried by a body watch their Transforms, which list their
  // objects with the engine when they move: a step reads only those, never the standing rest.
  std::vector<GameObject*> movedObjects;
  // The watched colliders of each object, so a reported move goes straight to them.
  std::unordered_map<const GameObject*, std::vector<ColliderState*>> watchedByObject;
  std::set<std::pair<std::uint64_t, std::uint64_t>> triggerPairs;  // (trigger, other) collider serials
  std::map<std::pair<int, int>, std::unique_ptr<physics_detail::GroundTile>> tiles;
  std::vector<physics_detail::GroundTile*> dirtyTiles;
  std::vector<ColliderState*> standingSolids;  // static colliders outside the ground squares
  physics_detail::WheelRays wheelRays;
  Stats* stats = nullptr;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    physics_detail::InstallGroundContacts(dispatcher, [](const btCollisionObject& object) -> const physics_detail::GroundGrid* {
      if (object.getUserIndex() != kGroundUser) return nullptr;
      return &static_cast<const physics_detail::GroundTile*>(object.getUserPointer())->grid;
    });
    // Bodies that stand still keep their bounds; moved ones are updated one by one.
    world.setForceUpdateAllAabbs(false);
    // A moving body's bounds in the broadphase reach half its size further the way it moves, so
    // a driving car updates its place in the tree every few steps instead of at every one.
    broadphase.setVelocityPrediction(0.5f);
  }

  ~Impl() {
    for (auto& body : bodies) RemoveBodyFromWorld(*body);
    for (auto& [key, tile] : tiles)
      if (tile->object) world.removeCollisionObject(tile->object.get());
    for (ColliderState* state : colliders) {
      if (state->object) world.removeCollisionObject(state->object.get());
      if (state->collider != nullptr) Unwatch(*state);
      if (state->collider != nullptr) state->collider->state_ = nullptr;
      delete state;
    }
    for (auto& body : bodies) body->rigidbody->state_ = nullptr;
  }

  // ---- shapes ----

  // Only whole triangles whose three indices name a vertex; false when none is left.
  static bool ReadTriangles(const Collider& collider, const CollisionMesh& mesh, std::vector<int>& indices) {
    indices.clear();
    const int count = static_cast<int>(mesh.vertices.size());
    int skipped = 0;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
        ++skipped;
        continue;
      }
      indices.insert(indices.end(), {a, b, c});
    }
    if (skipped > 0)
      Log::Warning("MeshCollider on " + collider.name() + ": " + std::to_string(skipped) +
                   " triangles with bad vertex indices skipped");
    return !indices.empty();
  }

  std::unique_ptr<btCollisionShape> MakeShape(ColliderState& state, Vector3 scale, bool convexOnly) {
    Collider& collider = *state.collider;
    state.builtScale = scale;
    switch (collider.kind()) {
      case Collider::Kind::Box: {
        const Vector3 half = Vector3::Scale(Abs(static_cast<BoxCollider&>(collider).size()), scale) * 0.5f;
        return std::make_unique<btBoxShape>(ToBt(half));
      }
      case Collider::Kind::Sphere: {
        const float radius = std::fabs(static_cast<SphereCollider&>(collider).radius()) * MaxComponent(scale);
        return std::make_unique<btSphereShape>(radius);
      }
      case Collider::Kind::Mesh: {
        const auto& mesh = static_cast<MeshCollider&>(collider).sharedMesh();
        if (!mesh || mesh->vertices.empty()) return nullptr;
        if (convexOnly) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const Vector3& v : mesh->vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
          hull->recalcLocalAabb();
          return hull;
        }
        state.mesh = mesh;
        if (!ReadTriangles(collider, *mesh, state.indices)) return nullptr;
        state.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(state.indices.size() / 3), state.indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(Vector3)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(state.meshInterface.get(), true);
        if (scale.x != 1 || scale.y != 1 || scale.z != 1) shape->setLocalScaling(ToBt(scale));
        return shape;
      }
      case Collider::Kind::Wheel:
        return nullptr;
    }
    return nullptr;
  }

  // ---- membership ----

  static BodyState* CarrierOf(const Collider& collider) {
    for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent())
      for (Rigidbody* body : at->gameObject().GetComponents<Rigidbody>())
        if (body->state_ != nullptr) return body->state_;
    return nullptr;
  }

  void MarkPending(ColliderState& state) {
    if (state.pending) return;
    state.pending = true;
    pending.push_back(&state);
  }

  void Watch(ColliderState& state) {
    if (state.watched) return;
    state.watched = true;
    state.collider->transform().AddWatch();
    watchedByObject[&state.collider->gameObject()].push_back(&state);
  }
  void Unwatch(ColliderState& state) {
    if (!state.watched) return;
    state.watched = false;
    state.collider->transform().RemoveWatch();
    const auto found = watchedByObject.find(&state.collider->gameObject());
    if (found == watchedByObject.end()) return;
    std::erase(found->second, &state);
    if (found->second.empty()) watchedByObject.erase(found);
  }

  void Leave(ColliderState& state) {
    BodyState* body = state.body;
    switch (state.home) {
      case Home::None:
        break;
      case Home::Static:
        world.removeCollisionObject(state.object.get());
        std::erase(standingSolids, &state);
        Unwatch(state);
        --stats->staticColliders;
        break;
      case Home::Ground:
        std::erase(state.tile->members, &state);
        MarkDirty(*state.tile);
        Unwatch(state);
        --stats->staticColliders;
        break;
      case Home::Trigger:
        world.removeCollisionObject(state.object.get());
        --stats->triggers;
        if (body != nullptr)
          std::erase(body->triggers, &state);
        else
          Unwatch(state);
        ForgetPairs(state.collider->id().serial);
        break;
      case Home::Member:
        if (body->compound) body->compound->removeChildShape(state.shape.get());
        std::erase(body->members, &state);
        body->rebuild = true;
        break;
      case Home::Wheel:
        std::erase(body->wheels, &state);
        body->rebuild = true;
        break;
    }
    state.home = Home::None;
    state.body = nullptr;
    state.tile = nullptr;
    state.groundVertices.clear();
    state.object.reset();
    state.shape.reset();
    state.meshInterface.reset();
    state.mesh.reset();
    state.wheelIndex = -1;
  }

  void ForgetPairs(std::uint64_t serial) {
    std::erase_if(triggerPairs, [serial](const auto& pair) { return pair.first == serial || pair.second == serial; });
  }

  void Enter(ColliderState& state) {
    Collider& collider = *state.collider;
    BodyState* body = CarrierOf(collider);
    const Vector3 scale = Abs(collider.transform().lossyScale());
    if (collider.kind() == Collider::Kind::Wheel) {
      if (body == nullptr || body->rigidbody->isKinematic()) return;  // a wheel needs a moving body
      state.home = Home::Wheel;
      state.body = body;
      body->wheels.push_back(&state);
      body->rebuild = true;
      return;
    }
    if (!collider.isTrigger() && body == nullptr && collider.kind() != Collider::Kind::Sphere) {
      EnterGround(state, scale);
      return;
    }
    if (collider.isTrigger() || body == nullptr) {
      state.shape = MakeShape(state, scale, false);
      if (!state.shape) return;
      state.object = std::make_unique<btCollisionObject>();
      state.object->setCollisionShape(state.shape.get());
      state.object->setUserPointer(&state);
      state.object->setUserIndex(kColliderUser);
      state.object->setWorldTransform(ColliderWorldPose(collider));
      state.seenStamp = collider.transform().changeStamp();
      ++stats->poseReads;
      if (collider.isTrigger()) {
        state.home = Home::Trigger;
        state.body = body;
        ++stats->triggers;
        state.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (body != nullptr) {
          state.object->setActivationState(DISABLE_DEACTIVATION);
          body->triggers.push_back(&state);
        } else {
          state.object->setActivationState(ISLAND_SLEEPING);
          Watch(state);
        }
        world.addCollisionObject(state.object.get(), btBroadphaseProxy::SensorTrigger,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger);
      } else {
        state.home = Home::Static;
        standingSolids.push_back(&state);
        ++stats->staticColliders;
        state.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        state.object->setActivationState(ISLAND_SLEEPING);
        Watch(state);
        world.addCollisionObject(state.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      }
      return;
    }
    state.shape = MakeShape(state, scale, !body->rigidbody->isKinematic());
    if (!state.shape) return;
    state.home = Home::Member;
    state.body = body;
    body->members.push_back(&state);
    body->rebuild = true;
  }

  // ---- standing ground ----

  // The piece's triangles in world space join the mesh of the square its centre lies in.
  void EnterGround(ColliderState& state, Vector3 scale) {
    Collider& collider = *state.collider;
    const btTransform pose = ColliderWorldPose(collider);
    state.builtScale = scale;
    state.indices.clear();
    state.groundVertices.clear();
    if (collider.kind() == Collider::Kind::Box) {
      const Vector3 half = Vector3::Scale(Abs(static_cast<BoxCollider&>(collider).size()), scale) * 0.5f;
      for (int corner = 0; corner < 8; ++corner) {
        const btVector3 local(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                              corner & 4 ? half.z : -half.z);
        state.groundVertices.push_back(FromBt(pose * local));
      }
      // Two triangles per face; corner bits are x, y, z.
      static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
      for (const auto& face : kFaces) state.indices.insert(state.indices.end(), {face[0], face[1], face[2], face[0], face[2], face[3]});
    } else {
      const auto& mesh = static_cast<MeshCollider&>(collider).sharedMesh();
      if (!mesh || mesh->vertices.empty()) return;
      if (!ReadTriangles(collider, *mesh, state.indices)) return;
      for (const Vector3& v : mesh->vertices) state.groundVertices.push_back(FromBt(pose * ToBt(Vector3::Scale(v, scale))));
    }
    const btVector3& at = pose.getOrigin();
    const std::pair<int, int> key{static_cast<int>(std::floor(at.x() / kGroundTileSize)),
                                  static_cast<int>(std::floor(at.z() / kGroundTileSize))};
    auto& tile = tiles[key];
    if (!tile) {
      tile = std::make_unique<physics_detail::GroundTile>();
      tile->key = key;
    }
    tile->members.push_back(&state);
    MarkDirty(*tile);
    state.tile = tile.get();
    state.home = Home::Ground;
    state.seenStamp = collider.transform().changeStamp();
    ++stats->staticColliders;
    ++stats->poseReads;
    Watch(state);
  }

  void MarkDirty(physics_detail::GroundTile& tile) {
    if (tile.dirty) return;
    tile.dirty = true;
    dirtyTiles.push_back(&tile);
  }

  // Builds the square's mesh again from its pieces; an emptied square goes away.
  void RebuildTile(physics_detail::GroundTile& tile) {
    tile.dirty = false;
    if (tile.object) world.removeCollisionObject(tile.object.get());
    tile.object.reset();
    tile.shape.reset();
    tile.meshInterface.reset();
    tile.vertices.clear();
    tile.indices.clear();
    tile.owners.clear();
    for (ColliderState* member : tile.members) {
      const int base = static_cast<int>(tile.vertices.size());
      tile.vertices.insert(tile.vertices.end(), member->groundVertices.begin(), member->groundVertices.end());
      for (int index : member->indices) tile.indices.push_back(base + index);
      tile.owners.insert(tile.owners.end(), member->indices.size() / 3, member);
    }
    if (tile.owners.empty()) return;
    tile.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tile.owners.size()), tile.indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(tile.vertices.size()), &tile.vertices[0].x, static_cast<int>(sizeof(Vector3)));
    tile.shape = std::make_unique<btBvhTriangleMeshShape>(tile.meshInterface.get(), true);
    tile.shape->getAabb(btTransform::getIdentity(), tile.aabbMin, tile.aabbMax);
    BuildGrid(tile);
    tile.object = std::make_unique<btCollisionObject>();
    tile.object->setCollisionShape(tile.shape.get());
    tile.object->setUserPointer(&tile);
    tile.object->setUserIndex(kGroundUser);
    tile.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    tile.object->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(tile.object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  static void BuildGrid(physics_detail::GroundTile& tile) {
    std::vector<Vector3> corners;
    corners.reserve(tile.indices.size());
    for (int index : tile.indices) corners.push_back(tile.vertices[static_cast<std::size_t>(index)]);
    tile.grid.Build(std::move(corners), FromBt(tile.aabbMin), FromBt(tile.aabbMax));
  }

  void RebuildDirtyTiles() {
    std::vector<physics_detail::GroundTile*> batch;
    batch.swap(dirtyTiles);
    for (physics_detail::GroundTile* tile : batch) {
      RebuildTile(*tile);
      if (tile->members.empty()) tiles.erase(tile->key);
    }
    std::vector<physics_detail::GroundTile*> all;
    all.reserve(tiles.size());
    for (auto& [key, tile] : tiles) all.push_back(tile.get());
    wheelRays.IndexGround(all, kGroundTileSize);
  }

  void Flush() {
    while (!pending.empty()) {
      std::vector<ColliderState*> batch;
      batch.swap(pending);
      for (ColliderState* state : batch) {
        state->pending = false;
        Leave(*state);
        Enter(*state);
      }
    }
    if (!dirtyTiles.empty()) RebuildDirtyTiles();
    for (auto& body : bodies)
      if (body->rebuild) Rebuild(*body);
  }

  // ---- bodies ----

  void RemoveBodyFromWorld(BodyState& state) {
    if (!state.inWorld) return;
    if (state.vehicle) world.removeAction(state.vehicle.get());
    world.removeRigidBody(state.body.get());
    state.inWorld = false;
  }

  static btTransform BodyPose(const Rigidbody& rigidbody, Vector3 com) {
    const Transform& t = rigidbody.transform();
    const Quaternion rotation = t.rotation();
    return Pose(t.position() + rotation * com, rotation);
  }

  // Each child shape takes a share of the mass by the volume of its bounds, with its own
  // inertia moved to the centre of mass (rotations of the children are left out).
  btVector3 Inertia(BodyState& state, float mass) {
    const int count = state.compound->getNumChildShapes();
    if (count == 0) {
      const float sphere = 0.4f * mass * 0.25f;  // a 0.5 m ball when the body has no shape
      return {sphere, sphere, sphere};
    }
    std::vector<float> volumes(static_cast<std::size_t>(count));
    float total = 0;
    for (int i = 0; i < count; ++i) {
      btVector3 min, max;
      state.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), min, max);
      const btVector3 extent = max - min;
      volumes[static_cast<std::size_t>(i)] = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
      total += volumes[static_cast<std::size_t>(i)];
    }
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < count; ++i) {
      const float share = mass * volumes[static_cast<std::size_t>(i)] / total;
      btVector3 own(0, 0, 0);
      state.compound->getChildShape(i)->calculateLocalInertia(share, own);
      const btVector3 d = state.compound->getChildTransform(i).getOrigin();
      inertia += own + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                         d.x() * d.x() + d.y() * d.y());
    }
    return inertia;
  }

  void Rebuild(BodyState& state) {
    state.rebuild = false;
    Rigidbody& rigidbody = *state.rigidbody;
    Vector3 velocity = rigidbody.pendingVelocity_, angular = rigidbody.pendingAngularVelocity_;
    if (state.body) {
      velocity = FromBt(state.body->getLinearVelocity());
      angular = FromBt(state.body->getAngularVelocity());
    }
    RemoveBodyFromWorld(state);
    state.vehicle.reset();
    state.body.reset();

    state.com = rigidbody.centerOfMass();
    const Transform& t = rigidbody.transform();
    const Vector3 origin = t.position();
    const Quaternion inverse = Quaternion::Inverse(t.rotation());
    state.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(state.members.size()));
    for (ColliderState* member : state.members) {
      const btTransform world = ColliderWorldPose(*member->collider);
      const Vector3 local = inverse * (FromBt(world.getOrigin()) - origin) - state.com;
      const Quaternion rotation = inverse * FromBt(world.getRotation());
      state.compound->addChildShape(Pose(local, rotation), member->shape.get());
    }

    const bool kinematic = rigidbody.isKinematic();
    const float mass = kinematic ? 0.0f : std::max(rigidbody.mass(), 1e-4f);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, state.compound.get(),
                                                  kinematic ? btVector3(0, 0, 0) : Inertia(state, mass));
    info.m_startWorldTransform = BodyPose(rigidbody, state.com);
    info.m_friction = 0.6f;
    state.body = std::make_unique<btRigidBody>(info);
    state.body->setUserPointer(&state);
    state.body->setUserIndex(kBodyUser);
    state.seenStamp = t.changeStamp();
    ApplySettings(state);
    if (kinematic) {
      state.body->setCollisionFlags(state.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      state.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      state.body->setLinearVelocity(ToBt(velocity));
      state.body->setAngularVelocity(ToBt(angular));
    }
    world.addRigidBody(state.body.get());
    state.inWorld = true;

    if (!state.wheels.empty() && !kinematic) {
      state.raycaster = std::make_unique<physics_detail::VehicleRaycaster>();
      state.raycaster->rays = &wheelRays;
      state.raycaster->self = state.body.get();
      state.raycaster->groundCell = kGroundTileSize;
      btRaycastVehicle::btVehicleTuning tuning;
      state.vehicle = std::make_unique<physics_detail::CarVehicle>(tuning, state.body.get(), state.raycaster.get());
      state.vehicle->setCoordinateSystem(0, 1, 2);
      int index = 0;
      for (ColliderState* wheelState : state.wheels) {
        auto& wheel = static_cast<WheelCollider&>(*wheelState->collider);
        const Vector3 local = inverse * (FromBt(ColliderWorldPose(wheel).getOrigin()) - origin) - state.com;
        state.vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0), wheel.suspensionDistance(),
                                wheel.radius(), tuning, local.z > 0);
        wheelState->wheelIndex = index++;
        wheelState->poseStep = ~std::uint64_t{0};  // no pose shown from this vehicle yet
      }
      state.body->setActivationState(DISABLE_DEACTIVATION);
      world.addAction(state.vehicle.get());
    }
  }

  void ApplySettings(BodyState& state) {
    Rigidbody& rigidbody = *state.rigidbody;
    auto damping = [](float drag) { return Clamp01(1.0f - std::exp(-std::max(drag, 0.0f))); };
    state.body->setDamping(damping(rigidbody.drag()), damping(rigidbody.angularDrag()));
    if (rigidbody.useGravity()) {
      state.body->setFlags(state.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      state.body->setGravity(world.getGravity());
    } else {
      state.body->setFlags(state.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      state.body->setGravity(btVector3(0, 0, 0));
    }
  }

  void AddBody(Rigidbody& rigidbody) {
    auto state = std::make_unique<BodyState>();
    state->rigidbody = &rigidbody;
    rigidbody.state_ = state.get();
    bodies.push_back(std::move(state));
    ++stats->bodies;
    Regroup(rigidbody);
  }

  // Colliders under the body may now belong to it, or to another body, or stand alone.
  void Regroup(Rigidbody& rigidbody) {
    for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>(true))
      if (collider->state_ != nullptr) MarkPending(*collider->state_);
  }

  void RemoveBody(Rigidbody& rigidbody) {
    BodyState* state = rigidbody.state_;
    if (state == nullptr) return;
    rigidbody.pendingVelocity_ = state->body ? FromBt(state->body->getLinearVelocity()) : Vector3{};
    rigidbody.pendingAngularVelocity_ = state->body ? FromBt(state->body->getAngularVelocity()) : Vector3{};
    std::vector<ColliderState*> carried = state->members;
    carried.insert(carried.end(), state->wheels.begin(), state->wheels.end());
    carried.insert(carried.end(), state->triggers.begin(), state->triggers.end());
    for (ColliderState* collider : carried) {
      Leave(*collider);
      MarkPending(*collider);
    }
    RemoveBodyFromWorld(*state);
    rigidbody.state_ = nullptr;
    std::erase_if(bodies, [state](const auto& body) { return body.get() == state; });
    --stats->bodies;
    Regroup(rigidbody);
  }

  void AddCollider(Collider& collider) {
    auto* state = new ColliderState;
    state->collider = &collider;
    collider.state_ = state;
    colliders.insert(state);
    MarkPending(*state);
  }

  void RemoveCollider(Collider& collider) {
    ColliderState* state = collider.state_;
    if (state == nullptr) return;
    Leave(*state);
    if (state->pending) std::erase(pending, state);
    colliders.erase(state);
    collider.state_ = nullptr;
    delete state;
  }

  // ---- the step ----

  void ReadMoved() {
    for (auto& body : bodies) {
      if (!body->body) continue;
      const Transform& t = body->rigidbody->transform();
      if (t.changeStamp() == body->seenStamp) continue;
      body->seenStamp = t.changeStamp();
      body->body->setWorldTransform(BodyPose(*body->rigidbody, body->com));
      body->body->setInterpolationWorldTransform(body->body->getWorldTransform());
      world.updateSingleAabb(body->body.get());
      if (body->rigidbody->isKinematic()) {
        ++stats->poseReads;
      } else {
        ++stats->teleports;
        body->body->activate(true);
      }
    }
    if (Engine* engine = Engine::Current()) engine->TakeMovedWatched(movedObjects);
    for (GameObject* object : movedObjects) {
      const auto found = watchedByObject.find(object);
      if (found == watchedByObject.end()) continue;
      for (ColliderState* state : found->second) {
        const Transform& t = state->collider->transform();
        ++stats->staticChecks;
        if (t.changeStamp() == state->seenStamp) continue;
        state->seenStamp = t.changeStamp();
        if (state->home == Home::Ground) {
          MarkPending(*state);  // its triangles are placed again, maybe in another square
          continue;
        }
        const Vector3 scale = Abs(t.lossyScale());
        if (!(scale == state->builtScale)) {
          MarkPending(*state);  // a new size: the shape is built again
          continue;
        }
        state->object->setWorldTransform(ColliderWorldPose(*state->collider));
        world.updateSingleAabb(state->object.get());
        ++stats->poseReads;
      }
    }
    movedObjects.clear();
    if (!pending.empty()) Flush();
    // Triggers carried by bodies follow them (their Transforms hold the bodies' last poses).
    for (auto& body : bodies)
      for (ColliderState* trigger : body->triggers) trigger->object->setWorldTransform(ColliderWorldPose(*trigger->collider));
  }

  // What wheel rays may meet this step besides the ground squares.
  void GatherWheelRayTargets() {
    auto& movers = wheelRays.movers;
    movers.clear();
    for (auto& body : bodies)
      if (body->inWorld) movers.push_back(body->body.get());
    for (ColliderState* solid : standingSolids) movers.push_back(solid->object.get());
    ++wheelRays.step;
  }

  void DriveWheels(float step) {
    for (auto& body : bodies) {
      if (!body->vehicle) continue;
      const float chassisMass = std::max(body->rigidbody->mass(), 1e-4f);
      for (ColliderState* state : body->wheels) {
        auto& wheel = static_cast<WheelCollider&>(*state->collider);
        btWheelInfo& info = body->vehicle->getWheelInfo(state->wheelIndex);
        const float radius = std::max(wheel.radius(), 0.01f);
        info.m_wheelsRadius = radius;
        info.m_suspensionRestLength1 = std::max(wheel.suspensionDistance(), 0.0f);
        info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100.0f;
        info.m_suspensionStiffness = std::max(wheel.suspensionSpring, 0.0f) / chassisMass;
        info.m_wheelsDampingCompression = std::max(wheel.suspensionDamper, 0.0f) / chassisMass;
        info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
        info.m_maxSuspensionForce = 1e7f;
        info.m_frictionSlip = std::max(wheel.friction, 0.0f);
        info.m_rollInfluence = 0.1f;
        info.m_engineForce = std::isfinite(wheel.motorTorque) ? wheel.motorTorque / radius : 0.0f;
        const float brake = std::isfinite(wheel.brakeTorque) ? std::max(wheel.brakeTorque, 0.0f) : 0.0f;
        info.m_brake = brake / radius * step;
        info.m_steering = std::isfinite(wheel.steerAngle) ? wheel.steerAngle * kDeg2Rad : 0.0f;
      }
      body->lastStep = step;
    }
  }

  void WriteBack() {
    for (auto& body : bodies) {
      if (!body->body || body->rigidbody->isKinematic()) continue;
      ++body->stepsTaken;
      if (!body->body->isActive()) continue;
      const btTransform& pose = body->body->getWorldTransform();
      const Quaternion rotation = FromBt(pose.getRotation());
      const Vector3 position = FromBt(pose.getOrigin()) - rotation * body->com;
      if (!Finite(position)) continue;
      Transform& t = body->rigidbody->transform();
      t.SetPositionAndRotation(position, rotation);
      body->seenStamp = t.changeStamp();
      ++stats->poseWrites;
    }
  }

  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderUser) return static_cast<const ColliderState*>(object->getUserPointer())->collider;
    if (object->getUserIndex() == kGroundUser) {
      const auto* tile = static_cast<const physics_detail::GroundTile*>(object->getUserPointer());
      if (childIndex >= 0 && childIndex < static_cast<int>(tile->owners.size())) return tile->owners[childIndex]->collider;
      return tile->members.empty() ? nullptr : tile->members.front()->collider;
    }
    const auto* body = static_cast<const BodyState*>(object->getUserPointer());
    if (body->members.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(body->members.size())) return body->members[childIndex]->collider;
    return body->members.front()->collider;
  }

  void ReportTriggers() {
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (a->hasContactResponse() && b->hasContactResponse()) continue;
      const bool triggerA = !a->hasContactResponse();
      // The pieces of one ground square share a manifold: each touching point may name another.
      const bool ground = a->getUserIndex() == kGroundUser || b->getUserIndex() == kGroundUser;
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold->getContactPoint(p);
        if (point.getDistance() > 0) continue;
        Collider* colliderA = ColliderOf(a, point.m_index0);
        Collider* colliderB = ColliderOf(b, point.m_index1);
        if (colliderA != nullptr && colliderB != nullptr) {
          Collider* trigger = triggerA ? colliderA : colliderB;
          Collider* other = triggerA ? colliderB : colliderA;
          const auto key = std::make_pair(trigger->id().serial, other->id().serial);
          if (now.insert(key).second && !triggerPairs.contains(key)) entered.emplace_back(trigger, other);
        }
        if (!ground) break;  // the first touching point, as for a single piece
      }
    }
    triggerPairs.swap(now);
    for (auto& [trigger, other] : entered) {
      Deliver(trigger, other);
      Deliver(other, trigger);
    }
  }

  // OnTriggerEnter on the components of `receiver`'s object, with `other`.
  static void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other) {
    if (!receiver || !other) return;
    std::vector<Ref<Component>> targets;
    for (const auto& component : receiver->gameObject().components()) targets.emplace_back(component.get());
    for (const Ref<Component>& target : targets) {
      if (!target || !other || !target->isActiveAndEnabled()) continue;
      InvokeGuarded(*target, "OnTriggerEnter", [&] { target->OnTriggerEnter(*other); });
    }
  }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->stats = &stats_;
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  Engine* engine = Engine::Current();
  assert(engine != nullptr && "physics needs a running engine");
  return engine->System<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::setGravity(Vector3 gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (auto& body : impl_->bodies)
    if (body->body) impl_->ApplySettings(*body);
}

void PhysicsWorld::OnFixedStep(float step) {
  Impl& impl = *impl_;
  impl.Flush();
  impl.ReadMoved();
  impl.DriveWheels(step);
  impl.GatherWheelRayTargets();
  impl.world.stepSimulation(step, 0);
  ++stats_.steps;
  impl.WriteBack();
  impl.ReportTriggers();
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int childIndex = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit) {
  if (!Finite(origin) || !Finite(direction) || direction.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  impl_->Flush();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction.Normalized() * std::min(maxDistance, 1e6f));
  RayCallback callback(from, to);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  if (hit != nullptr) {
    hit->point = FromBt(callback.m_hitPointWorld);
    hit->normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit->distance = Vector3::Distance(origin, hit->point);
    const int user = callback.m_collisionObject->getUserIndex();
    const bool part = user == kBodyUser || user == kGroundUser;  // a compound child or a ground triangle
    hit->collider = impl_->ColliderOf(callback.m_collisionObject, part ? callback.childIndex : -1);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Colliders

Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  if (state_ != nullptr)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (state_ == nullptr) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().MarkPending(*state_);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::setCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* at = &transform(); at != nullptr; at = at->parent())
    for (Rigidbody* body : at->gameObject().GetComponents<Rigidbody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

void BoxCollider::setSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void MeshCollider::setSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

// ---------------------------------------------------------------------------------------------
// Wheels

namespace {
const btWheelInfo* WheelInfo(const physics_detail::ColliderState* state) {
  if (state == nullptr || state->home != Home::Wheel || state->wheelIndex < 0 || !state->body->vehicle) return nullptr;
  return &state->body->vehicle->getWheelInfo(state->wheelIndex);
}
}  // namespace

void WheelCollider::setRadius(float radius) { radius_ = std::isfinite(radius) ? std::max(radius, 0.01f) : radius_; }

void WheelCollider::setSuspensionDistance(float distance) {
  suspensionDistance_ = std::isfinite(distance) ? std::max(distance, 0.0f) : suspensionDistance_;
}

bool WheelCollider::isGrounded() const {
  const btWheelInfo* info = WheelInfo(state_);
  return info != nullptr && info->m_raycastInfo.m_isInContact;
}

float WheelCollider::rpm() const {
  const btWheelInfo* info = WheelInfo(state_);
  if (info == nullptr) return 0;
  const float step = state_->body->lastStep > 0 ? state_->body->lastStep : 0.02f;
  return info->m_deltaRotation / step * 60.0f / (2.0f * kPi);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (WheelInfo(state_) == nullptr) {
    // Not hung under a moving body: the wheel rests at the bottom of its travel.
    position = transform().position() - transform().up() * suspensionDistance_;
    rotation = transform().rotation();
    return;
  }
  btRaycastVehicle& vehicle = *state_->body->vehicle;
  // The pose moves only with a step: worked out once for the step, however many frames show it.
  if (state_->poseStep != state_->body->stepsTaken) {
    // The library clears the wheel's ground contact while it places the wheel: the step's
    // contact is kept, or a shown wheel would read as off the ground until the next step.
    btWheelInfo& info = vehicle.getWheelInfo(state_->wheelIndex);
    const bool inContact = info.m_raycastInfo.m_isInContact;
    vehicle.updateWheelTransform(state_->wheelIndex, false);
    info.m_raycastInfo.m_isInContact = inContact;
    state_->poseStep = state_->body->stepsTaken;
  }
  const btTransform& pose = vehicle.getWheelInfo(state_->wheelIndex).m_worldTransform;
  position = FromBt(pose.getOrigin());
  rotation = FromBt(pose.getRotation());
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      centerOfMass_(other.centerOfMass_),
      pendingVelocity_(other.velocity()),
      pendingAngularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  if (state_ != nullptr)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().impl().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveBody(*this);
}

namespace {
btRigidBody* Built(physics_detail::BodyState* state) { return state != nullptr ? state->body.get() : nullptr; }
}  // namespace

void Rigidbody::setMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) {
    Log::Warning("Rigidbody on " + name() + ": mass must be above 0");
    return;
  }
  mass_ = mass;
  if (state_ != nullptr) state_->rebuild = true;
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (state_ == nullptr) return;
  // Members change between convex and triangle shapes, wheels come and go.
  auto& impl = PhysicsWorld::Get().impl();
  impl.Regroup(*this);
  state_->rebuild = true;
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  if (btRigidBody* body = Built(state_)) PhysicsWorld::Get().impl().ApplySettings(*state_), body->activate(true);
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  if (Built(state_) != nullptr) PhysicsWorld::Get().impl().ApplySettings(*state_);
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (Built(state_) != nullptr) PhysicsWorld::Get().impl().ApplySettings(*state_);
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  centerOfMass_ = local;
  if (state_ != nullptr) state_->rebuild = true;
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* body = Built(state_)) return FromBt(body->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::setVelocity(Vector3 velocity) {
  if (!Finite(velocity)) return;
  pendingVelocity_ = velocity;
  if (btRigidBody* body = Built(state_); body != nullptr && !isKinematic_) {
    body->setLinearVelocity(ToBt(velocity));
    body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = Built(state_)) return FromBt(body->getAngularVelocity());
  return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 velocity) {
  if (!Finite(velocity)) return;
  pendingAngularVelocity_ = velocity;
  if (btRigidBody* body = Built(state_); body != nullptr && !isKinematic_) {
    body->setAngularVelocity(ToBt(velocity));
    body->activate(true);
  }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (btRigidBody* body = Built(state_))
    return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
  return pendingVelocity_;
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::Teleport(Vector3 position, Quaternion rotation) {
  if (!Finite(position)) return;
  transform().setPosition(position);
  transform().setRotation(rotation);
  // The world reads the moved Transform before the next step.
}

void Rigidbody::ResetInertiaTensor() {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_) return;
  auto& impl = PhysicsWorld::Get().impl();
  const float mass = std::max(mass_, 1e-4f);
  body->setMassProps(mass, impl.Inertia(*state_, mass));
  body->updateInertiaTensor();
}

Vector3 Rigidbody::inertiaTensor() const {
  btRigidBody* body = Built(state_);
  if (body == nullptr) return {};
  const btVector3 inverse = body->getInvInertiaDiagLocal();
  auto invert = [](btScalar v) { return v != 0 ? 1.0f / v : 0.0f; };
  return {invert(inverse.x()), invert(inverse.y()), invert(inverse.z())};
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_ || !Finite(force)) return;
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body->applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(ToBt(force * mass_)); break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_ || !Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force: body->applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::Acceleration:
      body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque * Time::fixedDeltaTime()));
      break;
    case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque)); break;
  }
  body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_ || !Finite(force) || !Finite(worldPoint)) return;
  const btVector3 arm = ToBt(worldPoint) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body->applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: body->applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: body->applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: body->applyImpulse(ToBt(force * mass_), arm); break;
  }
  body->activate(true);
}

}  // namespace cc
