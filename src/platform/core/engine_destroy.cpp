// Deferred destruction: objects and components asked to go leave at the end of the frame.

#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/engine_guard.h"

namespace cc {

void Engine::Destroy(Object* object) {
  if (object == nullptr || Resolve(object->id()) != object) return;
  // Only the object itself is marked: its children are doomed through it for as long as they
  // stay its children (GameObject::destroyRequested), and go with it at the end of the frame.
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    if (gameObject->destroyRequested_) return;
    gameObject->destroyRequested_ = true;
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    if (component->destroyRequested_) return;
    component->destroyRequested_ = true;
  }
  anyDestroyRequested_ = true;
  destroyQueue_.push_back(object);
}

void Engine::DestroyComponentNow(Component& component) {
  if (component.deleted_) return;
  DeliverDisable(component);
  StopAllCoroutines(component);
  if (component.awoken_) InvokeGuarded(component, "OnDestroy", [&] { component.OnDestroy(); });
  DelistHooks(component);  // an OnDestroy that enabled it again may not keep it listed
  component.deleted_ = true;
  Unregister(component);
  listsDirty_ = true;
}

void Engine::DestroyNow(GameObject& object) {
  if (object.deleted_) return;
  for (Transform* child : std::vector<Transform*>(object.transform().children_)) DestroyNow(child->gameObject());
  for (auto& component : object.components_) DestroyComponentNow(*component);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i)
    GuardSystem(*systemOrder_[i], "OnObjectDestroyed", [&](EngineSystem& system) { system.OnObjectDestroyed(object); });
  if (Transform* parent = object.transform().parent_) {
    object.transform().ShiftWatchesOfAncestors(-1);
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
    object.transform().parent_ = nullptr;
  }
  object.deleted_ = true;
  Unregister(object);
  listsDirty_ = true;
}

void Engine::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    for (Object* object : batch) {
      if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*gameObject);
      } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*component);
      }
    }
  }
  anyDestroyRequested_ = false;  // every marked object and component is gone now
  CompactLists();
}

// Destroys every top-level object (but those kept across scene changes, when asked) and what
// their OnDisable and OnDestroy make meanwhile, in rounds; a run that keeps making objects as
// they go is cut off and logged.
void Engine::DestroyAllObjects(bool keepSurvivors) {
  constexpr int kMaxRounds = 16;
  for (int round = 0; round < kMaxRounds; ++round) {
    bool any = false;
    for (GameObject* object : std::vector<GameObject*>(objectOrder_)) {
      if (object->deleted_ || object->transform().parent() != nullptr) continue;
      if (keepSurvivors && object->scene_ == kDontDestroyOnLoadScene) continue;
      Destroy(object);
      any = true;
    }
    FlushDestroyed();
    if (!any) return;
  }
  Log::Error("Objects kept being made while the scene '" + activeScene_.name + "' was unloaded; the rest stay");
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto deletedComponent = [](Component* component) { return component->deleted_; };
  std::erase_if(startQueue_, deletedComponent);
  for (auto& entry : coroutines_)
    if (entry->owner != nullptr && entry->owner->deleted_) DetachFromOwner(*entry);
  std::vector<Component*> deadComponents;
  std::vector<GameObject*> deadObjects;
  for (GameObject* object : objectOrder_) {
    if (object->deleted_) {
      deadObjects.push_back(object);
      continue;
    }
    auto& list = object->components_;
    for (auto it = list.begin(); it != list.end();) {
      if ((*it)->deleted_) {
        it = list.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::erase_if(objectOrder_, [](GameObject* object) { return object->deleted_; });
  for (GameObject* object : deadObjects) delete object;
}

}  // namespace cc
