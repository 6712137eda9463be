#include "presentation/global_distance_culling.h"

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace cc {

namespace {

// The part's world position, read again only when its transform (or an ancestor) has changed
// since the last check, or the entry was made for another part.
template <class Part, class Place>
Vector3 PositionOf(Part& part, ObjectId id, Place& place) {
  const Transform& transform = part.transform();
  const std::uint64_t stamp = transform.changeStamp();  // one walk up the parents per part
  if (place.part != id || place.stamp != stamp || stamp == 0) {
    place.part = id;
    place.stamp = stamp;
    place.position = transform.position();
  }
  return place.position;
}

// Writes a part's switch only when it changes: switching a collider re-registers it with the
// physics world, and most parts keep their state from one check to the next.
// Squared distances compare the same way as distances and spare a square root per part.
template <class Part, class Place>
void SwitchByDistance(std::vector<Ref<Part>>& parts, std::vector<Place>& places, Vector3 from, float maxDistance) {
  const float limit = maxDistance * maxDistance;
  places.resize(parts.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    Part* part = parts[k].get();
    if (part == nullptr) continue;  // destroyed since the start
    const Vector3 at = PositionOf(*part, parts[k].id(), places[k]);
    const bool on = maxDistance > 0 && (at - from).SqrMagnitude() < limit;
    if (part->enabled() != on) part->setEnabled(on);
  }
}

}  // namespace

void GlobalDistanceCulling::FindPlayer() {
  if (player) return;
  if (GameObject* tagged = GameObject::FindWithTag(playerTag)) {
    player = tagged;
  } else if (Camera* camera = Camera::main()) {
    player = &camera->gameObject();
  }
}

void GlobalDistanceCulling::Start() {
  FindPlayer();
  for (GameObject* piece : GameObject::FindGameObjectsWithTag(targetTag)) {
    for (Renderer* renderer : piece->GetComponentsInChildren<Renderer>()) renderers.emplace_back(renderer);
    for (Collider* collider : piece->GetComponentsInChildren<Collider>()) colliders.emplace_back(collider);
  }
  StartCoroutine(CheckRepeatedly());
}

Routine GlobalDistanceCulling::CheckRepeatedly() {
  while (true) {
    CheckDistance();
    co_await WaitForSeconds(checkInterval);
  }
}

void GlobalDistanceCulling::CheckDistance() {
  if (!player) {
    FindPlayer();
    return;
  }
  const Vector3 from = player->transform().position();
  SwitchByDistance(renderers, rendererPlaces_, from, maxDistance);
  SwitchByDistance(colliders, colliderPlaces_, from, maxDistance);
}

}  // namespace cc
