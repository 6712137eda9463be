/*
 * Keeps a vector of slots sorted by component serial, so joining and leaving find their place by
 * binary search. Leave only empties a slot and raises gaps_, and Walk compacts before it starts,
 * so indices hold still under a running walk except for insertions, which Join makes up for by
 * moving cursor_.
 */
#include "platform/core/hook_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace cc {

std::vector<HookList::Entry>::iterator HookList::Place(std::uint64_t serial) {
  return std::lower_bound(entries_.begin(), entries_.end(), serial,
                          [](const Entry& entry, std::uint64_t wanted) { return entry.serial < wanted; });
}

void HookList::Join(Component& component) {
  const std::uint64_t serial = component.id().serial;
  const auto at = Place(serial);
  if (at != entries_.end() && at->serial == serial) {  // back into the slot it left
    at->component = &component;
    return;
  }
  const auto index = static_cast<std::size_t>(at - entries_.begin());
  entries_.insert(at, {serial, &component});
  // With cursor_ at 2, an insert at 1 or 2 pushes the component being called to 3; a cursor left
  // behind would call it twice.
  if (walking_ && index <= cursor_) ++cursor_;  // the walk keeps its place
}

void HookList::Leave(Component& component) {
  const std::uint64_t serial = component.id().serial;
  const auto at = Place(serial);
  if (at == entries_.end() || at->serial != serial || at->component == nullptr) return;
  at->component = nullptr;
  gaps_ = true;
}

void HookList::Compact() {
  std::erase_if(entries_, [](const Entry& entry) { return entry.component == nullptr; });
  gaps_ = false;
}

std::size_t HookList::size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.component != nullptr; }));
}

}  // namespace cc
