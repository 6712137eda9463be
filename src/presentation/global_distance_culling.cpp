#include "presentation/global_distance_culling.h"

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace cc {

namespace {

// Writes a part's switch only when it changes: switching a collider re-registers it with the
// physics world, and most parts keep their state from one check to the next.
// Squared distances compare the same way as distances and spare a square root per part.
template <class Part>
void SwitchByDistance(std::vector<Ref<Part>>& parts, Vector3 from, float maxDistance) {
  const float limit = maxDistance * maxDistance;
  for (const Ref<Part>& handle : parts) {
    Part* part = handle.get();
    if (part == nullptr) continue;  // destroyed since the start
    const bool on = maxDistance > 0 && (part->transform().position() - from).SqrMagnitude() < limit;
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
  SwitchByDistance(renderers, from, maxDistance);
  SwitchByDistance(colliders, from, maxDistance);
}

}  // namespace cc
