/*
 * Stacks the active children below the list's top edge by rewriting their RectTransforms, moved up
 * by the scroll offset. Inactive children take no row and leave no gap. ScrollBy changes only the
 * offset; the rows follow at the next Arrange.
 */
#include "platform/ui/ui_vertical_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/ui_rect_transform.h"

namespace cc {

int VerticalList::RowCount() const {
  int rows = 0;
  const Transform& list = transform();
  for (int i = 0; i < list.childCount(); ++i)
    if (list.GetChild(i)->gameObject().activeSelf()) ++rows;
  return rows;
}

float VerticalList::MaxScroll() const {
  const auto* own = GetComponent<RectTransform>();
  if (own == nullptr) return 0;
  const int rows = RowCount();
  // Ten rows of 40 with gaps of 4 make 436; a list 200 high can then scroll by 236.
  const float content = rows > 0 ? static_cast<float>(rows) * rowHeight + static_cast<float>(rows - 1) * spacing : 0;
  return std::max(0.0f, content - own->sizeDelta.y);
}

void VerticalList::ScrollBy(float pixels) {
  // A NaN would pass through the clamp and stick in the offset.
  if (!std::isfinite(pixels)) return;
  scrollOffset_ = std::clamp(scrollOffset_ + pixels, 0.0f, MaxScroll());
}

void VerticalList::Arrange() {
  scrollOffset_ = std::clamp(scrollOffset_, 0.0f, MaxScroll());  // rows may have gone
  Transform& list = transform();
  int row = 0;
  for (int i = 0; i < list.childCount(); ++i) {
    GameObject& child = list.GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    auto* rect = child.GetComponent<RectTransform>();
    if (rect == nullptr) rect = child.AddComponent<RectTransform>();
    // Both y anchors lie on the top edge and x spans the full width, so a sizeDelta of 0 across
    // means exactly as wide as the list.
    rect->SetStretch({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, rowHeight};
    // Screen y grows upwards, so lower rows go negative: with the default sizes the third row sits
    // at -88, and scrolling by 30 lifts it to -58.
    rect->anchoredPosition = {0, -static_cast<float>(row) * (rowHeight + spacing) + scrollOffset_};
    ++row;
  }
}

}  // namespace cc
