#pragma once
// A scene object: name, tag, active switch, a place in the transform hierarchy and a list
// of components.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/math.h"
#include "platform/core/object.h"

namespace cc {

class Component;
class GameObject;
class Engine;

// The object's place in the hierarchy. Local values are stored; world values are derived.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  // Keeps the world pose when worldPositionStays is true, else keeps the local pose.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view childName) const;  // direct children, active or not
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void setLocalPosition(Vector3 value) {
    localPosition_ = value;
    MarkChanged();
  }
  void setLocalRotation(Quaternion value) {
    localRotation_ = value.Normalized();
    MarkChanged();
  }
  void setLocalScale(Vector3 value) {
    localScale_ = value;
    MarkChanged();
  }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void setPosition(Vector3 world);
  void setRotation(Quaternion world);
  // Both at once, with one change notice: what the physics writes back for every moving body.
  void SetPositionAndRotation(Vector3 world, Quaternion rotation);
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  void Translate(Vector3 worldOffset) { setPosition(position() + worldOffset); }
  void Rotate(Vector3 eulerDegrees);  // about the local axes
  void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

  // Rises whenever the world pose may have changed: a move of this transform or of an ancestor,
  // or a new parent. Lets the physics skip objects that stood still (0: never moved). A move
  // stamps only the moved Transform; this reads the newest stamp up the parents.
  std::uint64_t changeStamp() const;
  // The newest change in this Transform's subtree: a move of it or of anything below it, a new
  // parent, a child taken out, a component below switched on or off. Read at a root, an unchanged
  // value means nothing there moved or was switched, so a watcher can keep what it read before.
  std::uint64_t subtreeChangeStamp() const { return subtreeStamp_; }
  // Stamps this Transform's subtree, and those of its ancestors, as changed without a move.
  void MarkSubtreeChanged();

  // Watched Transforms report their moves: while at least one watch is on, a move of this
  // Transform or of an ancestor lists its object once with the engine (Engine::TakeMovedWatched),
  // so the physics reads only the standing pieces that moved.
  void AddWatch();
  void RemoveWatch();

 private:
  friend class GameObject;
  friend class Engine;
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  WorldPose World() const;
  void MarkChanged();
  void StampSubtreesUp(std::uint64_t stamp);
  void ListWatchedMoves();
  void ShiftWatchesOfAncestors(int sign);
  std::uint64_t changeStamp_ = 0;
  std::uint64_t subtreeStamp_ = 0;
  std::uint32_t watchCount_ = 0;
  std::uint32_t watchesInSubtree_ = 0;  // its own and its descendants'
  bool listedAsMoved_ = false;  // on the engine's list of moved watched objects, not yet taken
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
};

class GameObject final : public Object {
 public:
  // Creates an object in the scene being built or, outside building, in the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // Active objects only; the first in creation order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  explicit GameObject(std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int sceneHandle() const { return scene_; }
  // Passed to Destroy, itself or a parent, this frame: gone at the end of it. A child taken out
  // of a doomed parent before then is no longer doomed.
  bool destroyRequested() const;

  // Adds a component and wakes it as the object's state says. Given one callable taking the new
  // component (and no constructor taking it), that runs first, so what it sets is seen in Awake:
  //   object->AddComponent<Spawner>([&](Spawner& s) { s.prefab = prefab; });
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
  }
  // This object first, then its children depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& object) {
      found = object.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitHierarchy(includeInactive, [&](const GameObject& object) {
      for (T* component : object.GetComponents<T>()) found.push_back(component);
      return true;
    });
    return found;
  }
  // This object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* at = &transform_; at != nullptr; at = at->parent())
      if (T* component = at->gameObject().GetComponent<T>()) return component;
    return nullptr;
  }

  // Delivers a named message to every active and enabled component of this object; no
  // receiver is required.
  void SendMessage(std::string_view message);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // An object owns the listeners added with `event.AddListener(object, ...)` (a panel's close
  // button): they end when it is destroyed.
  SubscriptionSet& subscriptions() { return subscriptions_; }
  std::function<bool()> LifeCheck() const;

 private:
  friend class Engine;
  friend class Transform;
  Component* AttachComponent(std::unique_ptr<Component> component, Component* (*cloner)(const Component&),
                             std::uint8_t frameHooks, bool wake = true);
  void WakeComponent(Component& component);
  template <class Visitor>
  void VisitHierarchy(bool includeInactive, Visitor&& visit) const;
  bool VisitHierarchyImpl(bool includeInactive, bool (*visit)(void*, const GameObject&), void* context) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool awaitingWake_ = false;
  bool deleted_ = false;
  int scene_ = 0;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  SubscriptionSet subscriptions_;
};

template <class Visitor>
void GameObject::VisitHierarchy(bool includeInactive, Visitor&& visit) const {
  auto trampoline = [](void* context, const GameObject& object) {
    return (*static_cast<std::remove_reference_t<Visitor>*>(context))(object);
  };
  VisitHierarchyImpl(includeInactive, trampoline, &visit);
}

}  // namespace cc
