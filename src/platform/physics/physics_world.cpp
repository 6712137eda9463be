// The physics world on Bullet: its set-up, the order of a step and ray casts into it.

#include <cassert>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/engine.h"
#include "platform/physics/ground_contacts.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// Sets up and takes down the Bullet world, runs the fixed step and answers ray casts. Impl holds
// the Bullet objects and the states of bodies, colliders and ground squares, while PhysicsWorld
// keeps the gravity and the statistics, which Impl reaches by pointer. Both OnFixedStep and
// Raycast call Flush before they use the Bullet world.
PhysicsWorld::Impl::Impl() {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  physics_detail::InstallGroundContacts(dispatcher, [](const btCollisionObject& object) -> const physics_detail::GroundGrid* {
    // The user pointer's type depends on the user index, so the cast below holds only for ground
    // squares.
    if (object.getUserIndex() != kGroundUser) return nullptr;
    return &static_cast<const physics_detail::GroundTile*>(object.getUserPointer())->grid;
  });
  // Bodies that stand still keep their bounds; moved ones are updated one by one.
  world.setForceUpdateAllAabbs(false);
  // A moving body's bounds in the broadphase reach half its size further the way it moves, so
  // a driving car updates its place in the tree every few steps instead of at every one.
  broadphase.setVelocityPrediction(0.5f);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world keeps plain pointers, so objects leave it before their states are freed.
  for (auto& body : bodies) RemoveBodyFromWorld(*body);
  for (auto& [key, tile] : tiles)
    if (tile->object) world.removeCollisionObject(tile->object.get());
  for (ColliderState* state : colliders) {
    if (state->object) world.removeCollisionObject(state->object.get());
    if (state->collider != nullptr) Unwatch(*state);
    if (state->collider != nullptr) state->collider->state_ = nullptr;
    // The collider states are owned through plain pointers and are freed here.
    delete state;
  }
  // A component may outlive the world. With a null state_, Rigidbody's destructor skips RemoveBody
  // and its velocity getters return the pending values.
  for (auto& body : bodies) body->rigidbody->state_ = nullptr;
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  // impl_ is constructed before stats_ and gravity_, so they are handed over here, once all three
  // exist.
  impl_->stats = &stats_;
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
  Engine* engine = Engine::Current();
  assert(engine != nullptr && "physics needs a running engine");
  return engine->System<PhysicsWorld>();
}

// Unlike Get, this gives null when there is no engine, so components being torn down can call it.
PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::setGravity(Vector3 gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  // Bullet passes new gravity only to bodies that are awake, so the settings of each built body
  // are applied again.
  for (auto& body : impl_->bodies)
    if (body->body) impl_->ApplySettings(*body);
}

void PhysicsWorld::OnFixedStep(float step) {
  Impl& impl = *impl_;
  // Changes made by the game go in before the simulation and poses come out after it. Triggers are
  // last, so their handlers run after WriteBack.
  impl.Flush();
  impl.ReadMoved();
  impl.DriveWheels(step);
  impl.GatherWheelRayTargets();
  // With 0 substeps Bullet advances once by exactly this step, without saving up time or
  // interpolating poses.
  impl.world.stepSimulation(step, 0);
  ++stats_.steps;
  impl.WriteBack();
  impl.ReportTriggers();
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int childIndex = -1;
  // Without the response test a trigger volume could stop the ray.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet calls this only for a hit no farther than the closest so far, so the index left at
    // the end belongs to the final hit. Single shapes carry no shape info and give -1.
    childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit) {
  // Written as !(maxDistance > 0) so that a NaN is refused too.
  if (!Finite(origin) || !Finite(direction) || direction.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  impl_->Flush();
  const btVector3 from = ToBt(origin);
  // The cap keeps the ray's end finite when the caller passes an infinite distance.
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

}  // namespace cc
