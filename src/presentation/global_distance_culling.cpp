#include "presentation/global_distance_culling.h"

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {

Transform& TopOf(Transform& transform) {
  Transform* top = &transform;
  while (Transform* parent = top->parent()) top = parent;
  return *top;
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

std::uint32_t GlobalDistanceCulling::RootIndexOf(Transform& transform) {
  GameObject& top = TopOf(transform).gameObject();
  const auto [at, added] = rootIndex_.try_emplace(top.id().serial, static_cast<std::uint32_t>(roots_.size()));
  if (added) {
    roots_.push_back({Ref<GameObject>(&top), 0});
    rootUnchanged_.push_back(0);  // its stamp is taken when the check ends
  }
  return at->second;
}

// Writes a part's switch only when it changes: switching a collider re-registers it with the
// physics world, and most parts keep their state from one check to the next. A part under a
// root where nothing changed since the last check is decided from what that check kept; the
// others are read again, and a part whose root is gone or changed is sorted under its new one.
// Squared distances compare the same way as distances and spare a square root per part.
template <class Part>
void GlobalDistanceCulling::SwitchByDistance(std::vector<Ref<Part>>& parts, KnownParts& known, Vector3 from,
                                             std::optional<Vector3> alsoFrom) {
  const float limit = maxDistance * maxDistance;
  const bool anyOn = maxDistance > 0;
  auto near = [&](Vector3 at) {
    return anyOn && ((at - from).SqrMagnitude() < limit || (alsoFrom && (at - *alsoFrom).SqrMagnitude() < limit));
  };
  if (known.ids.size() != parts.size()) {
    known.ids.resize(parts.size());
    known.roots.resize(parts.size(), kUnknown);
    known.positions.resize(parts.size());
    known.on.resize(parts.size());
  }
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const ObjectId id = parts[k].id();
    const std::uint32_t root = known.roots[k];
    if (root != kUnknown && known.ids[k] == id && rootUnchanged_[root] != 0) {
      const bool on = near(known.positions[k]);
      if (on == (known.on[k] != 0)) continue;
      known.on[k] = on;
      if (Part* part = parts[k].get()) {
        part->setEnabled(on);
      } else {
        known.roots[k] = kUnknown;  // destroyed since the start
      }
      continue;
    }
    ++partsRead_;
    known.ids[k] = id;
    Part* part = parts[k].get();
    if (part == nullptr) {  // destroyed since the start
      known.roots[k] = kUnknown;
      continue;
    }
    const Vector3 at = part->transform().position();
    const bool on = near(at);
    if (part->enabled() != on) part->setEnabled(on);
    known.roots[k] = RootIndexOf(part->transform());
    known.positions[k] = at;
    known.on[k] = on;
  }
}

void GlobalDistanceCulling::CheckDistance() {
  if (!player) {
    FindPlayer();
    return;
  }
  const Vector3 from = player->transform().position();
  for (std::size_t r = 0; r < roots_.size(); ++r) {
    GameObject* root = roots_[r].object.get();
    rootUnchanged_[r] = root != nullptr && root->transform().parent() == nullptr &&
                        root->transform().subtreeChangeStamp() == roots_[r].stamp;
  }
  partsRead_ = 0;
  // Whatever the view is from, the ground around the player's car keeps its colliders: a car
  // held still while a free camera flies off must not drop through the street.
  std::optional<Vector3> car;
  if (const VehicleRegistry* registry = VehicleRegistry::Instance())
    if (const CarController* driven = registry->activePlayerVehicle.get()) car = driven->transform().position();
  SwitchByDistance(renderers, knownRenderers_, from, std::nullopt);
  SwitchByDistance(colliders, knownColliders_, from, car);
  // Taken after this check's own switches, which stamp the roots too.
  for (Root& root : roots_)
    if (GameObject* object = root.object.get()) root.stamp = object->transform().subtreeChangeStamp();
}

}  // namespace cc
