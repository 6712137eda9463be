/*
 * Works out an element's screen rectangle afresh on each call, from the enclosing RectTransforms
 * and the canvas scale. ScreenRectangle asks the outer element for its pivot or its rectangle,
 * depending on the anchors, and so climbs to the outermost one, which is placed on the screen
 * itself. Nothing is cached, so a moved parent shows in the next call.
 */
#include "platform/ui/ui_rect_transform.h"

#include "platform/render/screen.h"
#include "platform/ui/ui_canvas.h"

namespace cc {

// Parents without a RectTransform are passed over, so plain grouping objects do not affect the
// placement.
const RectTransform* RectTransform::Outer() const {
  for (const Transform* at = transform().parent(); at != nullptr; at = at->parent())
    if (const RectTransform* outer = at->gameObject().GetComponent<RectTransform>()) return outer;
  return nullptr;
}

float RectTransform::ScaleFactor() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

ScreenRect RectTransform::ScreenRectangle() const {
  const float scale = ScaleFactor();
  const Vector2 size = sizeDelta * scale;
  const Vector2 offset = anchoredPosition * scale;
  const RectTransform* outer = Outer();
  if (!anchorMin && !anchorMax) {
    const Vector2 origin = outer != nullptr ? outer->ScreenPosition() : Vector2{};
    const Vector2 at = origin + offset;
    // A size of 100 by 100 with its centre pivot at (200, 150) gives a lower-left corner of (150,
    // 100).
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
  }
  const ScreenRect parent = outer != nullptr ? outer->ScreenRectangle()
                                             : ScreenRect{0, 0, static_cast<float>(Screen::width()),
                                                          static_cast<float>(Screen::height())};
  const Vector2 min = anchorMin.value_or(*anchorMax);
  const Vector2 max = anchorMax.value_or(min);
  const Vector2 low{parent.xMin + parent.width * min.x, parent.yMin + parent.height * min.y};
  const Vector2 high{parent.xMin + parent.width * max.x, parent.yMin + parent.height * max.y};
  // In a parent 400 wide starting at x 0, anchors 0 and 1 with a size of -20 give a width of 380;
  // with a centred pivot and no offset it runs from 10 to 390.
  const Vector2 full{high.x - low.x + size.x, high.y - low.y + size.y};
  const Vector2 at{low.x + (high.x - low.x) * pivot.x + offset.x, low.y + (high.y - low.y) * pivot.y + offset.y};
  return {at.x - full.x * pivot.x, at.y - full.y * pivot.y, full.x, full.y};
}

Vector2 RectTransform::ScreenPosition() const {
  const ScreenRect rect = ScreenRectangle();
  // Reads the pivot back from the finished rectangle, so it holds for anchored and unanchored
  // elements alike.
  return {rect.xMin + rect.width * pivot.x, rect.yMin + rect.height * pivot.y};
}

}  // namespace cc
