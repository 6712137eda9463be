/*
 * Decides afresh on each call whether a control takes input, so a change to a group or parent
 * counts at once.
 */
#include "platform/ui/ui_selectable.h"

#include "platform/ui/ui_canvas_group.h"

namespace cc {

bool Selectable::IsInteractable() const {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  for (const Transform* at = &transform(); at != nullptr; at = at->parent()) {
    bool stop = false;
    for (CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      // Ends the climb only after this object's other groups were checked too; just the objects
      // above are ignored.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace cc
