// Poses between the Transforms and the world: what moved is read before a step, bodies' poses written after it.

#include "platform/core/engine.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

void PhysicsWorld::Impl::ReadMoved() {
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

void PhysicsWorld::Impl::WriteBack() {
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

}  // namespace cc
