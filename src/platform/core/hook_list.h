#pragma once
// The components the frame calls for one per-frame hook (Update, FixedUpdate or LateUpdate):
// only those that override it and are started, enabled and on an active object, kept in
// creation order, so a frame walks what it has to call instead of every component in the scene.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cc {

class Component;

class HookList {
 public:
  // Takes the component in at its place by creation serial. While the list is walked, one that
  // lands after the component being called is called in this pass, one before it from the next.
  void Join(Component& component);
  // Empties the component's slot; the list closes its gaps before its next walk, so a walk under
  // way neither skips nor repeats the others.
  void Leave(Component& component);

  // Calls `call(component)` for each member in creation order, members joining or leaving
  // meanwhile as Join and Leave say.
  template <class Call>
  void Walk(Call&& call) {
    if (gaps_) Compact();
    walking_ = true;
    for (cursor_ = 0; cursor_ < members_.size(); ++cursor_) {
      // Components lie wherever they were made; asking for a few ahead while this one runs
      // hides most of the wait for memory in a long list.
      if (cursor_ + kPrefetchAhead < members_.size()) Prefetch(members_[cursor_ + kPrefetchAhead]);
      if (Component* component = members_[cursor_]) call(*component);
    }
    walking_ = false;
  }

  std::size_t size() const;  // members, gaps not counted

 private:
  static constexpr std::size_t kPrefetchAhead = 16;
  // The component's first two cache lines: its type's table, its switches and its own fields.
  static void Prefetch(const Component* component) {
    if (component == nullptr) return;
    __builtin_prefetch(component);
    __builtin_prefetch(reinterpret_cast<const char*>(component) + 64);
  }

  // Where the component with this serial is or would go.
  std::size_t Place(std::uint64_t serial) const;
  void Compact();

  // Side by side at the same index: the walk reads only the members, the search only the
  // serials (kept in an emptied slot, so the order can still be searched).
  std::vector<Component*> members_;
  std::vector<std::uint64_t> serials_;
  std::size_t cursor_ = 0;
  bool walking_ = false;
  bool gaps_ = false;
};

}  // namespace cc
