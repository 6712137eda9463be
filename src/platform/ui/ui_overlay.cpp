/*
 * Decides which overlay is showing on top and how it closes, using the same drawing order as the
 * UI.
 */
#include "platform/ui/ui_overlay.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_draw_order.h"

namespace cc {

void UiOverlay::Close() {
  // A missing or currently unusable button falls through to `onClose`.
  if (Button* button = closeButton.get(); button != nullptr && button->IsInteractable()) {
    button->Click();
    return;
  }
  onClose.Invoke();
}

bool OverlayShown(const UiOverlay& overlay) {
  if (!overlay.isActiveAndEnabled()) return false;
  // Starts at the overlay's own object, so a group there counts as well.
  for (const Transform* at = &overlay.transform(); at != nullptr; at = at->parent()) {
    bool stop = false;
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (group->alpha() <= 0 || !group->blocksRaycasts) return false;
      // Only ends the climb after every group on this object has been checked.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

UiOverlay* TopmostOverlay() {
  UiOverlay* top = nullptr;
  VisitInDrawOrder([&top](const GameObject& object) {
    for (UiOverlay* overlay : object.GetComponents<UiOverlay>())
      if (OverlayShown(*overlay)) top = overlay;
  });
  return top;
}

}  // namespace cc
