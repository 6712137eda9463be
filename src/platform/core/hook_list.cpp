/*
 * Keeps components sorted by serial in two parallel arrays, so a binary search finds any slot.
 * Leaving only blanks the slot, which shifts nothing under a running walk. Joining may shift
 * entries, and the cursor then moves along.
 */
#include "platform/core/hook_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace cc {

std::size_t HookList::Place(std::uint64_t serial) const {
  return static_cast<std::size_t>(std::lower_bound(serials_.begin(), serials_.end(), serial) - serials_.begin());
}

void HookList::Join(Component& component) {
  const std::uint64_t serial = component.id().serial;
  const std::size_t at = Place(serial);
  if (at < serials_.size() && serials_[at] == serial) {  // back into the slot it left
    members_[at] = &component;
    return;
  }
  serials_.insert(serials_.begin() + static_cast<std::ptrdiff_t>(at), serial);
  members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(at), &component);
  // With the cursor at 2, an insert at 1 or 2 pushes the component being called to 3; without this
  // step it would be called twice.
  if (walking_ && at <= cursor_) ++cursor_;  // the walk keeps its place
}

void HookList::Leave(Component& component) {
  const std::uint64_t serial = component.id().serial;
  const std::size_t at = Place(serial);
  // Leaving twice, or without having joined, changes nothing.
  if (at == serials_.size() || serials_[at] != serial || members_[at] == nullptr) return;
  members_[at] = nullptr;
  gaps_ = true;
}

void HookList::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (members_[i] != nullptr) {
      members_[kept] = members_[i];
      serials_[kept] = serials_[i];
      ++kept;
    }
  members_.resize(kept);
  serials_.resize(kept);
  gaps_ = false;
}

std::size_t HookList::size() const {
  return static_cast<std::size_t>(std::count_if(members_.begin(), members_.end(), [](Component* c) { return c != nullptr; }));
}

}  // namespace cc
