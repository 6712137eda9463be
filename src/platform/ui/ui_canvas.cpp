/*
 * Finds the canvas whose rule sets the scale and computes that scale from the window size.
 */
#include "platform/ui/ui_canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/screen.h"

namespace cc {

const Canvas& Canvas::Outermost() const {
  const Canvas* outer = this;
  // Goes on up to the root, so the last enabled canvas met wins; disabled ones are passed over.
  for (const Transform* at = transform().parent(); at != nullptr; at = at->parent())
    if (const Canvas* canvas = at->gameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) outer = canvas;
  return *outer;
}

float Canvas::ScaleFactor() const {
  const Canvas& outer = Outermost();
  if (&outer != this) return outer.ScaleFactor();
  if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const float byWidth = static_cast<float>(Screen::width()) / referenceResolution.x;
  const float byHeight = static_cast<float>(Screen::height()) / referenceResolution.y;
  // A 1920 x 720 window gives ratios 1.5 and 1, so the scale is 1 and the layout still fits in
  // height.
  return std::clamp(std::min(byWidth, byHeight), 0.25f, 8.0f);
}

}  // namespace cc
