#pragma once
// The components of one kind that are active and enabled right now, in creation order, kept
// by their own OnEnable and OnDisable: a lookup made every frame (the scene's listener, the
// main camera) reads this short list instead of walking every object of the scene.

#include <algorithm>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/run_static.h"

namespace cc {

template <class T>
class EnabledRegistry {
 public:
  // Called from the component's OnEnable and OnDisable; the engine pairs them, so a destroyed
  // component has always left the list.
  // Members stay sorted by creation serial (unique to each component), so both find their
  // place by halving: the map enables and disables thousands of pieces as the player drives.
  static void Enlist(T& component) {
    auto& list = *members_;
    const auto at = Place(list, component);
    if (at != list.end() && *at == &component) return;
    list.insert(at, &component);
  }
  static void Delist(T& component) {
    auto& list = *members_;
    const auto at = Place(list, component);
    if (at != list.end() && *at == &component) list.erase(at);
  }

  static const std::vector<T*>& Members() { return *members_; }
  static T* First() { return members_->empty() ? nullptr : members_->front(); }

 private:
  static typename std::vector<T*>::iterator Place(std::vector<T*>& list, const T& component) {
    return std::lower_bound(list.begin(), list.end(), component.id().serial,
                            [](const T* member, auto serial) { return member->id().serial < serial; });
  }

  static inline RunStatic<std::vector<T*>> members_;
};

}  // namespace cc
