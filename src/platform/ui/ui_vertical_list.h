#pragma once
// A scrolling list: lays its active children out as rows of one height from its top edge down,
// each spanning the list's width, and scrolls them when there are more than fit. The window
// draws only the part of each row inside the list, and the mouse wheel over it scrolls it.

#include "platform/core/component.h"

namespace cc {

class RectTransform;

class VerticalList : public Component {
 public:
  float rowHeight = 40;  // before the canvas's scale factor, as the rows' sizes are
  float spacing = 4;

  float scrollOffset() const { return scrollOffset_; }
  // Scrolls by `pixels` (positive: further down the list), kept within the rows.
  void ScrollBy(float pixels);
  // How far the list can scroll: the rows' height beyond the list's own, 0 when all fit.
  float MaxScroll() const;
  int RowCount() const;

  // Places the rows now; it also runs after every frame's updates, so new rows find their place.
  void Arrange();
  void LateUpdate() override { Arrange(); }

 private:
  float scrollOffset_ = 0;
};

}  // namespace cc
