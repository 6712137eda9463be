/*
 * Recomputes a rect's position from the current screen size: 1280 wide, anchor 0.5 and offset 10
 * give x = 650.
 */
#include "platform/ui/screen_anchor.h"

#include "platform/render/screen.h"
#include "platform/ui/ui_rect_transform.h"

namespace cc {

void ScreenAnchor::Apply() {
  if (auto* rect = GetComponent<RectTransform>())
    rect->anchoredPosition = {anchor.x * static_cast<float>(Screen::width()) + offset.x,
                              anchor.y * static_cast<float>(Screen::height()) + offset.y};
}

}  // namespace cc
