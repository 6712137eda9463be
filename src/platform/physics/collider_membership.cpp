// Where each collider belongs (a body's compound, its wheels or triggers, a ground square, the world's standing list) and the regrouping of pending ones.

#include <algorithm>

#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// Climbs from the collider's own object to the root and takes the nearest body known to the
// physics world. A Rigidbody without state_ is passed over, so a collider can belong to a body
// further up.
BodyState* PhysicsWorld::Impl::CarrierOf(const Collider& collider) {
  for (const Transform* at = &collider.transform(); at != nullptr; at = at->parent())
    for (Rigidbody* body : at->gameObject().GetComponents<Rigidbody>())
      if (body->state_ != nullptr) return body->state_;
  return nullptr;
}

// The flag keeps a collider in the list once, however many changes it sees before the next Flush.
void PhysicsWorld::Impl::MarkPending(ColliderState& state) {
  if (state.pending) return;
  state.pending = true;
  pending.push_back(&state);
}

// For colliders that no body carries, whose transforms have to be followed. The flag keeps
// AddWatch and RemoveWatch in balance, and the map holds a list because one object may have
// several colliders.
void PhysicsWorld::Impl::Watch(ColliderState& state) {
  if (state.watched) return;
  state.watched = true;
  state.collider->transform().AddWatch();
  watchedByObject[&state.collider->gameObject()].push_back(&state);
}

void PhysicsWorld::Impl::Unwatch(ColliderState& state) {
  if (!state.watched) return;
  state.watched = false;
  state.collider->transform().RemoveWatch();
  const auto found = watchedByObject.find(&state.collider->gameObject());
  if (found == watchedByObject.end()) return;
  std::erase(found->second, &state);
  if (found->second.empty()) watchedByObject.erase(found);
}

// Undoes whatever Enter did, according to home, and then clears what all homes share. With home at
// None it is harmless to call again, which happens when RemoveBody has already taken a collider
// out and Flush leaves it once more.
void PhysicsWorld::Impl::Leave(ColliderState& state) {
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
      // The compound keeps a bare pointer to the shape freed below, so it has to let go now and
      // not wait for the rebuild. Before the body's first Rebuild there is no compound.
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
  // Freed from user to used: the collision object points to its shape, and a mesh shape reads its
  // triangles through the mesh interface.
  state.object.reset();
  state.shape.reset();
  state.meshInterface.reset();
  state.mesh.reset();
  state.wheelIndex = -1;
}

// Finds the collider's home from its kind, its trigger setting and the body above it; the collider
// must have left its old home first. When no shape can be made, home stays None and the collider
// is out of the world until it is marked again.
void PhysicsWorld::Impl::Enter(ColliderState& state) {
  Collider& collider = *state.collider;
  BodyState* body = CarrierOf(collider);
  // A mirrored object has a negative scale, and the shapes are to get positive sizes.
  const Vector3 scale = Abs(collider.transform().lossyScale());
  if (collider.kind() == Collider::Kind::Wheel) {
    if (body == nullptr || body->rigidbody->isKinematic()) return;  // a wheel needs a moving body
    state.home = Home::Wheel;
    state.body = body;
    body->wheels.push_back(&state);
    body->rebuild = true;
    return;
  }
  // Solid colliders without a body are merged into ground squares, except spheres, which stand as
  // objects of their own below.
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
      // Overlaps are still found, but nothing is pushed.
      state.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (body != nullptr) {
        // Bullet skips a pair when both sides are inactive. A trigger carried by a body stays
        // active so that it also meets sleeping things; a standing one sleeps and is tested only
        // against what is awake.
        state.object->setActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&state);
      } else {
        state.object->setActivationState(ISLAND_SLEEPING);
        Watch(state);
      }
      // Clearing its own bit from the mask keeps triggers from pairing with each other; the
      // standing solids below do the same among themselves.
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
  // A member has no collision object: its shape joins the body's compound in Rebuild.
  body->members.push_back(&state);
  body->rebuild = true;
}

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  // Owned by the colliders set as a bare pointer, and deleted in RemoveCollider.
  auto* state = new ColliderState;
  state->collider = &collider;
  collider.state_ = state;
  colliders.insert(state);
  MarkPending(*state);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
  ColliderState* state = collider.state_;
  if (state == nullptr) return;
  Leave(*state);
  // A pointer left in the pending list would be used by the next Flush after the delete.
  if (state->pending) std::erase(pending, state);
  colliders.erase(state);
  collider.state_ = nullptr;
  delete state;
}

// Brings the world up to date in three stages: colliders find their homes, then changed ground
// squares are rebuilt, then changed bodies. Ten new members of one body thus cost one Rebuild.
void PhysicsWorld::Impl::Flush() {
  while (!pending.empty()) {
    std::vector<ColliderState*> batch;
    // Marks made while this batch is handled go into the emptied list and get a round of their
    // own, so the loop never walks a vector that is growing.
    batch.swap(pending);
    for (ColliderState* state : batch) {
      state->pending = false;
      // Leaving and entering again, even into the same home, is what brings a new size or scale
      // into the shape.
      Leave(*state);
      Enter(*state);
    }
  }
  if (!dirtyTiles.empty()) RebuildDirtyTiles();
  for (auto& body : bodies)
    if (body->rebuild) Rebuild(*body);
}

}  // namespace cc
