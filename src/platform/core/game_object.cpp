/*
 * Ties a scene object to the current engine, which does the creating, activating and waking.
 * Without an engine, lookups come back empty and activation does nothing, while an attached
 * component is still stored. Searches, messages and hierarchy visits all skip an object as soon as
 * it or a parent is marked for destruction, even though it still exists.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace cc {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

std::function<bool()> GameObject::LifeCheck() const {
  // Captures a handle instead of the raw pointer, so the check can still be called after the
  // object is gone and then answers false.
  return [self = Ref<const GameObject>(this)] { return static_cast<bool>(self); };
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->CreateObject(std::move(name)) : nullptr;
}

static bool Findable(const GameObject* object) { return !object->destroyRequested() && object->activeInHierarchy(); }

GameObject* GameObject::Find(std::string_view name) {
  if (Engine* engine = Engine::Current())
    for (GameObject* object : engine->objects())
      if (Findable(object) && object->name() == name) return object;
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  if (Engine* engine = Engine::Current())
    for (GameObject* object : engine->objects())
      if (Findable(object) && object->CompareTag(tag)) return object;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  if (Engine* engine = Engine::Current())
    for (GameObject* object : engine->objects())
      if (Findable(object) && object->CompareTag(tag)) found.push_back(object);
  return found;
}

void GameObject::SetActive(bool active) {
  if (Engine* engine = Engine::Current()) engine->SetObjectActive(*this, active);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, Component* (*cloner)(const Component&),
                                       std::uint8_t frameHooks, bool wake) {
  Component* raw = component.get();
  // The owner, cloner and hooks are filled in before the engine hears of the component. The raw
  // pointer stays good when the vector grows, since only the owning pointers move.
  raw->gameObject_ = this;
  raw->cloner_ = cloner;
  raw->frameHooks_ = frameHooks;
  components_.push_back(std::move(component));
  if (Engine* engine = Engine::Current()) engine->OnComponentAttached(*raw, wake);
  return raw;
}

void GameObject::WakeComponent(Component& component) {
  if (Engine* engine = Engine::Current()) engine->WakeComponent(component);
}

bool GameObject::destroyRequested() const {
  // The mark is looked up through the parents, not read from this object alone: a marked
  // grandparent is found on the third step.
  for (const Transform* at = &transform_; at != nullptr; at = at->parent())
    if (at->gameObject().destroyRequested_) return true;
  return false;
}

void GameObject::SendMessage(std::string_view message) {
  if (!activeInHierarchy_ || destroyRequested()) return;
  // Handles are gathered first because a receiver may add or destroy components while handling the
  // message. Late additions miss this message, and each receiver is checked again just before its
  // call.
  std::vector<Ref<Component>> receivers;
  for (auto& component : components_) receivers.emplace_back(component.get());
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.get();
    if (component != nullptr && !component->destroyRequested() && component->isActiveAndEnabled())
      InvokeGuarded(*component, "OnMessage", [&] { component->OnMessage(message); });
  }
}

bool GameObject::VisitHierarchyImpl(bool includeInactive, bool (*visit)(void*, const GameObject&), void* context) const {
  // True means "carry on", so a skipped branch does not end the search among its siblings. False
  // from the visitor passes up through every level and stops the whole walk.
  if (destroyRequested() || (!includeInactive && !activeInHierarchy_)) return true;
  if (!visit(context, *this)) return false;
  for (const Transform* child : transform_.children_)
    if (!child->gameObject().VisitHierarchyImpl(includeInactive, visit, context)) return false;
  return true;
}

}  // namespace cc
