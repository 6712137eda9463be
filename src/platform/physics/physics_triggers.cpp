// Trigger volumes: which pairs began touching this step, and OnTriggerEnter on both sides.

#include <set>
#include <vector>

#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// Finds the trigger pairs that touch in this step but did not in the one before, and reports them
// to both sides. ReportTriggers walks Bullet's contact manifolds, asks ColliderOf whose piece each
// touching point is, and keeps the pairs by serial number in triggerPairs for the next comparison.
// Deliver runs only after that walk, so game code cannot disturb it. ForgetPairs drops a
// collider's pairs, after which a touch counts as new.
void PhysicsWorld::Impl::ForgetPairs(std::uint64_t serial) {
  std::erase_if(triggerPairs, [serial](const auto& pair) { return pair.first == serial || pair.second == serial; });
}

// For a ground square childIndex is a triangle, for a body it is a member's place. An index out of
// range, such as the -1 Raycast passes for a single shape, gives the first member, or null when
// there is none.
Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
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

void PhysicsWorld::Impl::ReportTriggers() {
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // Two objects that both push are an ordinary contact, not a trigger's.
    if (a->hasContactResponse() && b->hasContactResponse()) continue;
    const bool triggerA = !a->hasContactResponse();
    // The pieces of one ground square share a manifold: each touching point may name another.
    const bool ground = a->getUserIndex() == kGroundUser || b->getUserIndex() == kGroundUser;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Bullet also keeps points that are near but still apart; their distance is positive.
      if (point.getDistance() > 0) continue;
      Collider* colliderA = ColliderOf(a, point.m_index0);
      Collider* colliderB = ColliderOf(b, point.m_index1);
      if (colliderA != nullptr && colliderB != nullptr) {
        Collider* trigger = triggerA ? colliderA : colliderB;
        Collider* other = triggerA ? colliderB : colliderA;
        const auto key = std::make_pair(trigger->id().serial, other->id().serial);
        // The insert fails when another point already named this pair in this step; triggerPairs
        // still holds the step before.
        if (now.insert(key).second && !triggerPairs.contains(key)) entered.emplace_back(trigger, other);
      }
      if (!ground) break;  // the first touching point, as for a single piece
    }
  }
  // Swapped before the calls, so a ForgetPairs made by a handler works on the new set. Pairs that
  // ended are gone and will report again on their next touch.
  triggerPairs.swap(now);
  for (auto& [trigger, other] : entered) {
    Deliver(trigger, other);
    Deliver(other, trigger);
  }
}

void PhysicsWorld::Impl::Deliver(const Ref<Collider>& receiver, const Ref<Collider>& other) {
  if (!receiver || !other) return;
  std::vector<Ref<Component>> targets;
  // The list is copied as references because a handler may add, remove or destroy components while
  // it is walked.
  for (const auto& component : receiver->gameObject().components()) targets.emplace_back(component.get());
  for (const Ref<Component>& target : targets) {
    // Checked before each call: an earlier handler may have destroyed or disabled what comes next.
    if (!target || !other || !target->isActiveAndEnabled()) continue;
    InvokeGuarded(*target, "OnTriggerEnter", [&] { target->OnTriggerEnter(*other); });
  }
}

}  // namespace cc
