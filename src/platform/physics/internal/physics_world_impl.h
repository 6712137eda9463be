// The physics world's inside: Bullet's world, the state of every collider and body, and the passes of a step.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics.h"
#include "platform/physics/internal/physics_bullet.h"
#include "platform/physics/internal/physics_state.h"
#include "platform/physics/internal/wheel_rays.h"

namespace cc {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::Home;

// Which pairs the broadphase hands on: nothing between two things that stand still, no
// trigger against a trigger, and no trigger against the body that carries it.
struct PairFilter : btOverlapFilterCallback {
  static bool Dynamic(const btCollisionObject* object) {
    return object->getUserIndex() == physics_detail::kBodyUser && !object->isStaticOrKinematicObject();
  }
  static bool Moving(const btCollisionObject* object) {
    if (object->getUserIndex() == physics_detail::kBodyUser) return !object->isStaticObject();
    if (object->getUserIndex() == physics_detail::kGroundUser) return false;
    const auto* state = static_cast<const ColliderState*>(object->getUserPointer());
    return state != nullptr && state->body != nullptr;
  }
  static bool Trigger(const btCollisionObject* object) { return !object->hasContactResponse(); }
  static const BodyState* Carrier(const btCollisionObject* object) {
    if (object->getUserIndex() == physics_detail::kBodyUser) return static_cast<const BodyState*>(object->getUserPointer());
    if (object->getUserIndex() == physics_detail::kGroundUser) return nullptr;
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

  Impl();
  ~Impl();

  // Shapes
  // Only whole triangles whose three indices name a vertex; false when none is left.
  static bool ReadTriangles(const Collider& collider, const CollisionMesh& mesh, std::vector<int>& indices);
  std::unique_ptr<btCollisionShape> MakeShape(ColliderState& state, Vector3 scale, bool convexOnly);

  // Which body, square or world list each collider belongs to
  static BodyState* CarrierOf(const Collider& collider);
  void MarkPending(ColliderState& state);
  void Watch(ColliderState& state);
  void Unwatch(ColliderState& state);
  void Leave(ColliderState& state);
  void Enter(ColliderState& state);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void Flush();

  // Standing ground
  // The piece's triangles in world space join the mesh of the square its centre lies in.
  void EnterGround(ColliderState& state, Vector3 scale);
  void MarkDirty(physics_detail::GroundTile& tile);
  // Builds the square's mesh again from its pieces; an emptied square goes away.
  void RebuildTile(physics_detail::GroundTile& tile);
  static void BuildGrid(physics_detail::GroundTile& tile);
  void RebuildDirtyTiles();

  // Bodies
  void RemoveBodyFromWorld(BodyState& state);
  static btTransform BodyPose(const Rigidbody& rigidbody, Vector3 com);
  // Each child shape takes a share of the mass by the volume of its bounds, with its own
  // inertia moved to the centre of mass (rotations of the children are left out).
  btVector3 Inertia(BodyState& state, float mass);
  void Rebuild(BodyState& state);
  void ApplySettings(BodyState& state);
  void AddBody(Rigidbody& rigidbody);
  // Colliders under the body may now belong to it, or to another body, or stand alone.
  void Regroup(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);

  // Poses between the Transforms and the world
  void ReadMoved();
  void WriteBack();

  // Wheels
  // What wheel rays may meet this step besides the ground squares.
  void GatherWheelRayTargets();
  void DriveWheels(float step);

  // Triggers
  void ForgetPairs(std::uint64_t serial);
  Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
  void ReportTriggers();
  // OnTriggerEnter on the components of `receiver`'s object, with `other`.
  static void Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other);
};

}  // namespace cc
