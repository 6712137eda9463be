// Wheel rays: the grids they ask, the surroundings gathered once per car, and the nearest hit.

#include "platform/physics/internal/wheel_rays.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

namespace physics_detail {

// Files a square under each x/z cell its bounds overlap, so a look-up finds it wherever its mesh
// reaches. GatherNear and Cast need the same cell size, as the keys depend on it.
void WheelRays::IndexGround(const std::vector<GroundTile*>& tiles, float cell) {
  groundCells.Clear();
  for (GroundTile* tile : tiles) {
    if (!tile->object) continue;
    for (int x = CellOf(tile->aabbMin.x(), cell); x <= CellOf(tile->aabbMax.x(), cell); ++x)
      for (int z = CellOf(tile->aabbMin.z(), cell); z <= CellOf(tile->aabbMax.z(), cell); ++z)
        groundCells.Add(Key(x, z), tile);
  }
  groundCells.Finish();
}

// Cast and GatherNear call this when step differs from indexedStep, so the rays of one step share
// one index and the bounds taken here.
void WheelRays::IndexMovers() {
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
    // A mover 3 cells by 2 takes 6 entries. One over the limit goes to wideMovers, which look-ups
    // go through in full.
    if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxMoverCells) {
      wideMovers.push_back(&mover);
      continue;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) moverCells.Add(Key(x, z), &mover);
  }
  moverCells.Finish();
}

// Slab test for a box centred on the origin, with the segment in the box's own space. enter and
// leave bound the part inside the slabs so far: from x = -2 to 2 against a half size of 1, that is
// 0.25 to 0.75. A segment starting inside counts as a meeting.
bool WheelRays::SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& half) {
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float start = from[axis], along = to[axis] - start;
    // Parallel to this slab there is nothing to divide by: the segment lies between the two faces
    // all the way or misses the box.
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

// Cheap check ahead of the exact test. False means a compound with no child the segment could
// meet, all of them being boxes; for other shapes it can't tell and answers true.
bool WheelRays::MayMeetBoxes(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  constexpr float kSpare = 0.01f;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound->getChildShape(i);
    if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    const btTransform pose = object.getWorldTransform() * compound->getChildTransform(i);
    // The spare keeps rounding from ruling out a ray that just grazes a box.
    const btVector3 half =
        static_cast<const btBoxShape*>(child)->getHalfExtentsWithMargin() + btVector3(kSpare, kSpare, kSpare);
    if (SegmentMeetsBox(pose.invXform(from), pose.invXform(to), half)) return true;
  }
  return false;
}

// Goes from the cheapest test to the dearest: bounds, boxes, then the exact shape. closest carries
// the nearest fraction on from one mover to the next.
void WheelRays::Try(const Mover& mover, const btTransform& from, const btTransform& to, const btVector3& rayMin,
                const btVector3& rayMax, Closest& closest) {
  if (!TestAabbAgainstAabb2(rayMin, rayMax, mover.min, mover.max)) return;
  const btCollisionObject& object = *mover.object;
  if (!MayMeetBoxes(object, from.getOrigin(), to.getOrigin())) return;
  btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                  object.getWorldTransform(), closest);
}

// Above 16 cells, such as 5 by 4, the whole index is walked instead. A value filed under several
// cells can come up again, and the walk brings far ones too, so visit has to bear repeats and test
// bounds itself.
template <class Value, class Visit>
void WheelRays::InCells(const CellIndex<Value>& cells, const btVector3& rayMin, const btVector3& rayMax, float cell,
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

// Gathers once what Cast would otherwise look up for each ray inside this box. The index is
// renewed first because near.movers keeps pointers into indexedMovers.
void WheelRays::GatherNear(const btVector3& min, const btVector3& max, const btCollisionObject* self, float groundCell) {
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
    // Past the first four, a square is looked for among treeTiles only. A gridded one may then add
    // its triangles twice, which costs time but doesn't change the nearest hit.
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
    // Where the grid gives no answer for this box, each ray is cast at the square's whole shape
    // instead.
    if (!gridded) near.treeTiles.push_back(tile);
  });
  // Leaves out self, so a car's wheels don't land on its own body, and keeps a mover found in
  // several cells once.
  auto keep = [&](const Mover* mover) {
    if (mover->object == self || !TestAabbAgainstAabb2(min, max, mover->min, mover->max)) return;
    if (std::find(near.movers.begin(), near.movers.end(), mover) == near.movers.end()) near.movers.push_back(mover);
  };
  InCells(moverCells, min, max, kMoverCell, keep);
  for (const Mover* mover : wideMovers) keep(mover);
}

// Answers from the gathered lists alone. The ground goes first, since its nearest fraction then
// limits the tests of the movers.
const btCollisionObject* WheelRays::CastNear(const btVector3& from, const btVector3& to, const btVector3& rayMin,
                                  const btVector3& rayMax, btVehicleRaycaster::btVehicleRaycasterResult& result) {
  constexpr float kPad = 0.01f;
  // A level triangle has bounds of no height and an upright ray bounds of no width; the pad keeps
  // rounding from parting two that touch.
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
  // Movers must beat the ground's fraction, and with the object cleared, hasHit() in Answer can
  // only mean a mover.
  closest.m_closestHitFraction = ground.m_hitFraction;
  closest.m_collisionObject = nullptr;
  for (const Mover* mover : near.movers) Try(*mover, fromPose, toPose, rayMin, rayMax, closest);
  return Answer(from, to, ground, closest, result);
}

// Uses closest as scratch. It starts at the ground's fraction so only a nearer hit counts, the hit
// moves into ground, and the object is cleared so it isn't taken for a mover's later.
void WheelRays::TryTree(const GroundTile& tile, const btTransform& from, const btTransform& to, GroundHit& ground,
                    Closest& closest) {
  closest.m_closestHitFraction = ground.m_hitFraction;
  btCollisionWorld::rayTestSingle(from, to, tile.object.get(), tile.shape.get(), tile.object->getWorldTransform(),
                                  closest);
  if (closest.m_collisionObject == tile.object.get() && closest.m_closestHitFraction < ground.m_hitFraction)
    ground.Take(closest.m_closestHitFraction, closest.m_hitNormalWorld, tile.object.get());
  closest.m_collisionObject = nullptr;
}

// A hit in closest is a mover nearer than the ground, so it takes over. With no hit, result stays
// untouched. A ray from y = 2 to 0 hitting at fraction 0.25 gives y = 1.5.
const btCollisionObject* WheelRays::Answer(const btVector3& from, const btVector3& to, GroundHit& ground,
                                       const Closest& closest, btVehicleRaycaster::btVehicleRaycasterResult& result) {
  if (closest.hasHit()) ground.Take(closest.m_closestHitFraction, closest.m_hitNormalWorld, closest.m_collisionObject);
  if (ground.object == nullptr) return nullptr;
  result.m_hitPointInWorld.setInterpolate3(from, to, ground.m_hitFraction);
  result.m_hitNormalInWorld = ground.normal.normalized();
  result.m_distFraction = ground.m_hitFraction;
  return ground.object;
}

const btCollisionObject* WheelRays::Cast(const btVector3& from, const btVector3& to, const btCollisionObject* self,
                              float groundCell, btVehicleRaycaster::btVehicleRaycasterResult& result) {
  if (indexedStep != step) IndexMovers();
  btVector3 rayMin = from, rayMax = from;
  rayMin.setMin(to);
  rayMax.setMax(to);
  // The gathered lists serve only the same self and a ray whose bounds lie wholly inside the
  // gathered box; beyond it they could miss something.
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
  // A mover met again in another cell can't beat its own first hit, so repeats need no check.
  auto tryMover = [&](const Mover* mover) {
    if (mover->object != self) Try(*mover, fromPose, toPose, rayMin, rayMax, closest);
  };
  InCells(moverCells, rayMin, rayMax, kMoverCell, tryMover);
  for (const Mover* mover : wideMovers) tryMover(mover);
  return Answer(from, to, ground, closest, result);
}

}  // namespace physics_detail

// Lists what a wheel can meet besides the ground. Raising step makes the next Cast or GatherNear
// index the new list.
void PhysicsWorld::Impl::GatherWheelRayTargets() {
  auto& movers = wheelRays.movers;
  movers.clear();
  for (auto& body : bodies)
    if (body->inWorld) movers.push_back(body->body.get());
  for (ColliderState* solid : standingSolids) movers.push_back(solid->object.get());
  ++wheelRays.step;
}

// Copies the wheels' settings into Bullet's, raising negative ones to their floor and turning
// torques and angles that aren't finite into 0.
void PhysicsWorld::Impl::DriveWheels(float step) {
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
      // Bullet multiplies the suspension force by the chassis mass, so it is divided out here: a
      // spring of 35000 on a mass of 1400 gives 25.
      info.m_suspensionStiffness = std::max(wheel.suspensionSpring, 0.0f) / chassisMass;
      info.m_wheelsDampingCompression = std::max(wheel.suspensionDamper, 0.0f) / chassisMass;
      info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
      info.m_maxSuspensionForce = 1e7f;
      info.m_frictionSlip = std::max(wheel.friction, 0.0f);
      info.m_rollInfluence = 0.1f;
      // Torque over radius is the force at the tread: 300 at radius 0.3 gives 1000.
      info.m_engineForce = std::isfinite(wheel.motorTorque) ? wheel.motorTorque / radius : 0.0f;
      const float brake = std::isfinite(wheel.brakeTorque) ? std::max(wheel.brakeTorque, 0.0f) : 0.0f;
      // Bullet takes the brake as an impulse for one step, unlike the engine force, hence the
      // step: 600 at radius 0.3 over 0.02 gives 40.
      info.m_brake = brake / radius * step;
      info.m_steering = std::isfinite(wheel.steerAngle) ? wheel.steerAngle * kDeg2Rad : 0.0f;
    }
    body->lastStep = step;
  }
}

}  // namespace cc
