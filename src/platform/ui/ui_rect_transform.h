#pragma once
// Screen-space placement of a UI element, beside its widget: the element's centre point (pivot)
// sits at `anchoredPosition` from the pivot of the nearest enclosing RectTransform (or from the
// screen's lower-left corner for the outermost one), and it is `sizeDelta` pixels large.

#include "platform/core/component.h"
#include "platform/base/math.h"

namespace cc {

struct ScreenRect {
  float xMin = 0, yMin = 0, width = 0, height = 0;
  bool Contains(Vector2 point) const {
    return point.x >= xMin && point.x <= xMin + width && point.y >= yMin && point.y <= yMin + height;
  }
};

class RectTransform : public Component {
 public:
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};  // 0..1 within the element: which of its points is placed

  // Where the pivot lands on the screen, in pixels from the lower-left corner.
  Vector2 ScreenPosition() const;
  ScreenRect ScreenRectangle() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRectangle().Contains(screenPoint); }
};

}  // namespace cc
