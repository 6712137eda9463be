// The engine's object table (checked ids, one slot per live object) and the waking, enabling
// and activating of objects and their components.

#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

namespace cc {

namespace {
std::uint64_t g_lastSerial = 0;
}  // namespace

ObjectId Engine::Reserve() {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index] = {nullptr, ++g_lastSerial};
  return {index, slots_[index].serial};
}

void Engine::Bind(ObjectId id, Object& object) {
  slots_[id.index].object = &object;
  object.id_ = id;
}

ObjectId Engine::Register(Object& object) {
  const ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void Engine::Unregister(Object& object) {
  const ObjectId id = object.id_;
  if (id.serial == 0 || id.index >= slots_.size() || slots_[id.index].serial != id.serial) return;
  slots_[id.index] = {};
  freeSlots_.push_back(id.index);
}

Object* Engine::Resolve(ObjectId id) const {
  if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.serial == id.serial ? slot.object : nullptr;
}

void Engine::TakeMovedWatched(std::vector<GameObject*>& moved) {
  moved.clear();
  for (const ObjectId id : movedWatched_) {
    auto* object = static_cast<GameObject*>(Resolve(id));  // only objects are listed
    if (object == nullptr) continue;
    object->transform_.listedAsMoved_ = false;
    moved.push_back(object);
  }
  movedWatched_.clear();
}

GameObject* Engine::CreateObject(std::string name) {
  auto* object = new GameObject(std::move(name));
  Register(*object);
  object->scene_ = buildingScene_ != 0 ? buildingScene_ : activeScene_.handle;
  objectOrder_.push_back(object);
  if (wakeBatch_ != nullptr) {
    object->awaitingWake_ = true;
    wakeBatch_->push_back(object);
  }
  return object;
}

void Engine::OnComponentAttached(Component& component, bool wake) {
  Register(component);
  component.createdFrame_ = frameCount_;
  if (wake) Activate(component);
}

bool Engine::Doomed(const Component& component) const {
  return anyDestroyRequested_ && component.destroyRequested();
}

// Wakes a component of an active object: Awake once, then OnEnable unless it is delivered
// already. Every call is idempotent, so whatever a callback shows, hides, adds or destroys, each
// OnEnable is followed by exactly one OnDisable.
void Engine::Activate(Component& component) {
  GameObject& object = component.gameObject();
  if (component.deleted_ || object.awaitingWake_ || !object.activeInHierarchy() || Doomed(component)) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    InvokeGuarded(component, "Awake", [&] { component.Awake(); });
  }
  // Awake may have hidden its object, disabled or destroyed itself, or woken it already.
  if (component.enableDelivered_ || !component.enabled_ || !object.activeInHierarchy() || Doomed(component)) return;
  component.enableDelivered_ = true;
  if (component.started_) EnlistHooks(component);
  InvokeGuarded(component, "OnEnable", [&] { component.OnEnable(); });
  if (component.enableDelivered_ && !component.started_ && !component.startQueued_) {
    component.startQueued_ = true;
    startQueue_.push_back(&component);
  }
}

void Engine::DeliverDisable(Component& component) {
  if (!component.enableDelivered_) return;
  component.enableDelivered_ = false;
  DelistHooks(component);
  InvokeGuarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::Deactivate(Component& component) {
  DeliverDisable(component);
  StopAllCoroutines(component);
}

// A component is on the list of each per-frame hook its type overrides from the moment it is
// both started and enabled on an active object until its OnDisable.
void Engine::EnlistHooks(Component& component) {
  const auto joining = static_cast<std::uint8_t>(component.frameHooks_ & ~component.listedHooks_);
  if (joining == 0) return;
  component.listedHooks_ |= joining;
  if (joining & kFixedUpdateHook) fixedUpdateList_.Join(component);
  if (joining & kUpdateHook) updateList_.Join(component);
  if (joining & kLateUpdateHook) lateUpdateList_.Join(component);
}

void Engine::DelistHooks(Component& component) {
  const std::uint8_t leaving = component.listedHooks_;
  if (leaving == 0) return;
  component.listedHooks_ = 0;
  if (leaving & kFixedUpdateHook) fixedUpdateList_.Leave(component);
  if (leaving & kUpdateHook) updateList_.Leave(component);
  if (leaving & kLateUpdateHook) lateUpdateList_.Leave(component);
}

void Engine::AwakenBuilt(const std::vector<GameObject*>& built) {
  for (GameObject* object : built) object->awaitingWake_ = false;
  for (GameObject* object : built) {
    if (object->deleted_ || object->destroyRequested() || !object->activeInHierarchy()) continue;
    // Components added by an Awake are woken by their own attach; copy the list first.
    std::vector<Component*> components;
    for (auto& component : object->components_) components.push_back(component.get());
    for (Component* component : components) {
      if (!object->activeInHierarchy()) break;  // hidden by a callback: its components wait
      Activate(*component);
    }
  }
}

void Engine::SetObjectActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  Transform* parent = object.transform().parent();
  RefreshActiveInHierarchy(object, parent == nullptr || parent->gameObject().activeInHierarchy());
}

void Engine::RefreshActiveInHierarchy(GameObject& object, bool parentActive) {
  const bool nowActive = parentActive && object.activeSelf_;
  if (nowActive != object.activeInHierarchy_) {
    object.activeInHierarchy_ = nowActive;
    if (!object.awaitingWake_ && !object.deleted_) {
      std::vector<Component*> components;
      for (auto& component : object.components_) components.push_back(component.get());
      for (Component* component : components) {
        // A callback that flipped the object back has dealt with the rest of the list itself.
        if (object.activeInHierarchy_ != nowActive) break;
        if (nowActive)
          Activate(*component);
        else
          Deactivate(*component);
      }
    }
  }
  for (Transform* child : std::vector<Transform*>(object.transform().children_))
    RefreshActiveInHierarchy(child->gameObject(), object.activeInHierarchy_);
}

void Engine::SetComponentEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  GameObject& object = component.gameObject();
  object.transform().MarkSubtreeChanged();
  if (object.awaitingWake_ || !object.activeInHierarchy()) return;
  if (enabled)
    Activate(component);
  else
    DeliverDisable(component);
}

// Only the marked object and its children survive: a child is first taken out to the top level
// (keeping its place in the world), so its old parents stay with their scene.
void Engine::MarkDontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent() != nullptr) object.transform().SetParent(nullptr, true);
  std::vector<Transform*> pending{&object.transform()};
  while (!pending.empty()) {
    Transform* at = pending.back();
    pending.pop_back();
    at->gameObject().scene_ = kDontDestroyOnLoadScene;
    for (Transform* child : at->children_) pending.push_back(child);
  }
}

}  // namespace cc
