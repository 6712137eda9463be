#pragma once
// A component the car's parts ask for every frame or step, found once and then kept as a
// handle: the handle reads empty once the component is destroyed, and a kept one that no longer
// sits where it was looked for (the part was moved to another car) is looked up again.

#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace cc {

template <class T>
class CachedComponent {
 public:
  CachedComponent() = default;
  // A copied part looks up its own: the original's would belong to another object.
  CachedComponent(const CachedComponent&) {}
  CachedComponent& operator=(const CachedComponent&) {
    found_.reset();
    return *this;
  }

  // The first T on `object`, as GetComponent would give it.
  T* On(const GameObject& object) {
    if (T* kept = found_.get(); kept != nullptr && &kept->gameObject() == &object) return kept;
    T* found = object.GetComponent<T>();
    found_ = found;
    return found;
  }

  // The first T on `object` or its nearest parent that has one, as GetComponentInParent would;
  // a kept one stays while it is still on `object` or among its parents.
  T* InParents(const GameObject& object) {
    if (T* kept = found_.get(); kept != nullptr && Above(object, kept->gameObject())) return kept;
    T* found = object.GetComponentInParent<T>();
    found_ = found;
    return found;
  }

 private:
  static bool Above(const GameObject& object, const GameObject& owner) {
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent())
      if (&at->gameObject() == &owner) return true;
    return false;
  }

  Ref<T> found_;
};

}  // namespace cc
