/*
 * The decal's enabled flag is the whole state: an obstacle's touch turns it on, ClearSelf turns it
 * off and dirty() reads it back. Without a decal, dirty() answers false.
 */
#include "courier/dirt_collision.h"

#include "courier/courier_tags.h"
#include "platform/physics/physics.h"
#include "platform/render/decal.h"

namespace cc {

void DirtCollision::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(courier_tags::kObstacle)) return;
  if (Decal* mark = selfObject.get()) mark->setEnabled(true);
}

void DirtCollision::ClearSelf() {
  if (Decal* mark = selfObject.get()) mark->setEnabled(false);
}

bool DirtCollision::dirty() const {
  const Decal* mark = selfObject.get();
  return mark != nullptr && mark->enabled();
}

}  // namespace cc
