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
  static void Enlist(T& component) {
    auto& list = *members_;
    if (std::find(list.begin(), list.end(), &component) != list.end()) return;
    const auto at = std::upper_bound(list.begin(), list.end(), &component,
                                     [](const T* a, const T* b) { return a->id().serial < b->id().serial; });
    list.insert(at, &component);
  }
  static void Delist(T& component) { std::erase(*members_, &component); }

  static const std::vector<T*>& Members() { return *members_; }
  static T* First() { return members_->empty() ? nullptr : members_->front(); }

 private:
  static inline RunStatic<std::vector<T*>> members_;
};

}  // namespace cc
