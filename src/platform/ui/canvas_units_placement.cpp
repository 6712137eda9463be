/*
 * Maps the transform's local x and y onto the anchored position: origin 100, scale 0.5 and x 40
 * give 120.
 */
#include "platform/ui/canvas_units_placement.h"

#include "platform/ui/ui_rect_transform.h"

namespace cc {

void CanvasUnitsPlacement::Place() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const Vector3 at = transform().localPosition();
  rect->anchoredPosition = {origin.x + at.x * scale.x, origin.y + at.y * scale.y};
}

}  // namespace cc
