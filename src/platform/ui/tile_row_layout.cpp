/*
 * Collects the active children that have a rect, then spaces them evenly around the parent's pivot
 * every frame; hidden ones leave no gap.
 */
#include "platform/ui/tile_row_layout.h"

#include <vector>

#include "platform/ui/ui_rect_transform.h"

namespace cc {

void TileRowLayout::LateUpdate() {
  std::vector<RectTransform*> placed;
  for (int i = 0; i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    if (auto* rect = child.GetComponent<RectTransform>()) placed.push_back(rect);
  }
  // Three children at 160 land on -160, 0 and 160; the empty check keeps the unsigned `size() - 1`
  // from wrapping.
  const float first = -spacing * static_cast<float>(placed.size() > 0 ? placed.size() - 1 : 0) / 2;
  for (std::size_t i = 0; i < placed.size(); ++i) placed[i]->anchoredPosition = {first + spacing * static_cast<float>(i), 0};
}

}  // namespace cc
