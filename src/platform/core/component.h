#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle hooks:
// Awake when the object is first active, OnEnable, Start once before the first Update (after
// every Awake of the same load), Update each frame, FixedUpdate each fixed step, LateUpdate
// after all Updates, OnDisable, OnDestroy, and OnTriggerEnter from the physics.

#include <string_view>

#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace cc {

class Collider;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name(); }
  const std::string& tag() const { return gameObject_->tag(); }
  bool CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const { return gameObject_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

  // Runs the routine at once up to its first wait. Refused (logged) on an inactive object.
  CoroutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // A named message sent to the object (GameObject::SendMessage).
  virtual void OnMessage(std::string_view /*message*/) {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  Component* (*cloner_)(const Component&) = nullptr;
  std::uint64_t createdFrame_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  bool deleted_ = false;
  int coroutineCount_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from cc::Component");
  Component* (*cloner)(const Component&) = nullptr;
  if constexpr (std::is_copy_constructible_v<T>)
    cloner = [](const Component& original) -> Component* { return new T(static_cast<const T&>(original)); };
  return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner));
}

}  // namespace cc
