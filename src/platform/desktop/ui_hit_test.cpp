/*
 * Finds what the pointer meets by walking the frame's items from the last drawn to the first and
 * stopping at the first one that catches presses under the point. That item is reported as the top
 * one, and as the control too if it is usable.
 */
#include "platform/desktop/ui_hit_test.h"

#include "platform/input/joystick.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

bool IsControl(const UiDrawItem& item) {
  return item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image;
}

bool CatchesPresses(const UiDrawItem& item) {
  if (IsControl(item)) return true;
  // The cast relies on the collector giving the Image kind to Image widgets only.
  return item.kind == UiWidgetKind::Image && static_cast<const Image&>(*item.widget).raycastTarget;
}

bool Under(const UiDrawItem& item, Vector2 point) {
  // An item neither placed nor stacked has no rectangle to test.
  if ((!item.placed && !item.stacked) || !item.rect.Contains(point)) return false;
  return !item.clipped || item.clip.Contains(point);
}

}  // namespace

bool UsableControl(const UiDrawItem& item) {
  if (!IsControl(item) || !item.takesInput) return false;
  if (const auto* control = dynamic_cast<const Selectable*>(item.widget)) return control->IsInteractable();
  return item.widget->isActiveAndEnabled();  // the on-screen stick
}

UiHit HitTest(const UiFrame& frame, Vector2 point) {
  UiHit hit;
  hit.overUi = frame.modalShown;
  for (int i = static_cast<int>(frame.items.size()); i-- > 0;) {
    const UiDrawItem& item = frame.items[static_cast<std::size_t>(i)];
    if (!CatchesPresses(item) || !Under(item, point)) continue;
    // A panel that lets touches through (blocksRaycasts off) is not there for the pointer.
    if (!item.takesInput && !frame.modalShown) continue;
    // While a modal shows, an item that takes no input can still end up here; UsableControl then
    // refuses it and control stays -1.
    hit.top = i;
    hit.overUi = true;
    if (UsableControl(item)) hit.control = i;
    // Stops even at an unusable item: a disabled button at 7 over an enabled one at 3 gives top 7
    // and control -1.
    break;
  }
  return hit;
}

}  // namespace cc
