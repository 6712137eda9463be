#pragma once
// Screen-space placement of a UI element, beside its widget. Without anchors the element's
// centre point (pivot) sits at `anchoredPosition` from the pivot of the nearest enclosing
// RectTransform (or from the screen's lower-left corner for the outermost one), and it is
// `sizeDelta` pixels large. With anchors it hangs in the parent's rectangle (the screen for the
// outermost): a point anchor keeps it at a fixed place of that rectangle (a corner, an edge's
// middle), and two different anchors stretch it between them, `sizeDelta` then adding to the
// stretched size. Offsets and sizes are multiplied by the canvas's scale factor.

#include <optional>

#include "platform/core/component.h"
#include "platform/base/math.h"

namespace cc {

struct ScreenRect {
  float xMin = 0, yMin = 0, width = 0, height = 0;
  bool Contains(Vector2 point) const {
    return point.x >= xMin && point.x <= xMin + width && point.y >= yMin && point.y <= yMin + height;
  }
  bool Overlaps(const ScreenRect& other) const {
    return xMin < other.xMin + other.width && other.xMin < xMin + width && yMin < other.yMin + other.height &&
           other.yMin < yMin + height;
  }
};

class RectTransform : public Component {
 public:
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};  // 0..1 within the element: which of its points is placed
  // 0..1 within the parent's rectangle, (0, 0) its lower-left corner.
  std::optional<Vector2> anchorMin;
  std::optional<Vector2> anchorMax;

  void SetAnchor(Vector2 point) { anchorMin = anchorMax = point; }
  void SetStretch(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // Where the pivot lands on the screen, in pixels from the lower-left corner.
  Vector2 ScreenPosition() const;
  ScreenRect ScreenRectangle() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const { return ScreenRectangle().Contains(screenPoint); }
  // The canvas's scale factor for this element (1 without a scaling canvas).
  float ScaleFactor() const;

 private:
  const RectTransform* Outer() const;
};

}  // namespace cc
