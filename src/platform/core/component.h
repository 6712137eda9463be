#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle hooks:
// Awake when the object is first active, OnEnable, Start once before the first Update (after
// every Awake of the same load), Update each frame, FixedUpdate each fixed step, LateUpdate
// after all Updates, OnDisable, OnDestroy, and OnTriggerEnter from the physics.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/event.h"
#include "platform/core/component_memory.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace cc {

class Collider;
class Component;

namespace detail {
// Logs a failure thrown by a component callback (with the component's type and object names).
void ReportCallbackFailure(const Component& component, std::string_view callback, const char* what);
}  // namespace detail

// Calls one of a component's callbacks; a failure it throws is logged and goes no further, so
// the frame goes on with the next component.
template <class Call>
void InvokeGuarded(const Component& component, std::string_view callback, Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const std::exception& error) {
    detail::ReportCallbackFailure(component, callback, error.what());
  } catch (...) {
    detail::ReportCallbackFailure(component, callback, "an unknown error");
  }
}

// The per-frame hooks, as bits: which ones a component type overrides, and which lists of the
// engine a component is on.
enum FrameHook : std::uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4 };

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), frameHooks_(other.frameHooks_), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Components of one kind, made one after another, lie side by side (component_memory.h). A
  // type aligned more strictly than the heap's blocks takes the heap's aligned blocks instead.
  static void* operator new(std::size_t size) { return component_memory::Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept { component_memory::Free(memory, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(memory, align);
  }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name(); }
  const std::string& tag() const { return gameObject_->tag(); }
  bool CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

  // The per-frame hooks (FrameHook bits) this component's type overrides; only those are called.
  std::uint8_t frameHooks() const { return frameHooks_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
  // Passed to Destroy, itself or its object (or a parent of it), this frame.
  bool destroyRequested() const { return destroyRequested_ || gameObject_->destroyRequested(); }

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

  // A component owns the listeners it adds with `event.AddListener(this, &T::Method)`: once it
  // is destroyed they are never called again and leave their lists (no token to keep, nothing
  // to remove in OnDestroy).
  SubscriptionSet& subscriptions() { return subscriptions_; }
  // True while this component lives; cheap to copy into a subscription.
  std::function<bool()> LifeCheck() const;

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
  std::uint8_t frameHooks_ = 0;
  std::uint8_t listedHooks_ = 0;  // the engine's hook lists it is on
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  bool enableDelivered_ = false;  // OnEnable was called and its OnDisable is still owed
  bool deleted_ = false;
  CoroutineEntry* coroutines_ = nullptr;  // its running routines, newest first
  SubscriptionSet subscriptions_;          // a copy of the component starts with none
};

namespace detail {
// Whether T (or a class between it and Component) overrides a hook: `&T::Update` names
// Component::Update exactly when none does. A hook that cannot be named from here (private,
// overloaded) counts as overridden, so a call is never lost.
template <class T>
constexpr bool OverridesUpdate() {
  if constexpr (requires { &T::Update; })
    return !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
  else
    return true;
}
template <class T>
constexpr bool OverridesFixedUpdate() {
  if constexpr (requires { &T::FixedUpdate; })
    return !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
  else
    return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
  if constexpr (requires { &T::LateUpdate; })
    return !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
  else
    return true;
}
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  return static_cast<std::uint8_t>((OverridesUpdate<T>() ? kUpdateHook : 0) |
                                   (OverridesFixedUpdate<T>() ? kFixedUpdateHook : 0) |
                                   (OverridesLateUpdate<T>() ? kLateUpdateHook : 0));
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from cc::Component");
  Component* (*cloner)(const Component&) = nullptr;
  if constexpr (std::is_copy_constructible_v<T>)
    cloner = [](const Component& original) -> Component* { return new T(static_cast<const T&>(original)); };
  constexpr std::uint8_t hooks = detail::FrameHooksOf<T>();
  if constexpr (sizeof...(Args) == 1 && (std::is_invocable_v<Args, T&> && ...) && !std::is_constructible_v<T, Args...>) {
    T* added = static_cast<T*>(AttachComponent(std::make_unique<T>(), cloner, hooks, /*wake=*/false));
    (std::forward<Args>(args)(*added), ...);
    WakeComponent(*added);
    return added;
  } else {
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), cloner, hooks));
  }
}

}  // namespace cc
