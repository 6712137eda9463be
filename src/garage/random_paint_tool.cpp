/*
 * Hue is drawn from the full circle, while saturation stays at 0.5 or more and value at 0.4 or
 * more, which rules out greys and near-blacks.
 */
#include "garage/random_paint_tool.h"

#include "platform/core/random.h"
#include "platform/ui/ui_color_picker.h"

namespace cc {

void RandomPaintTool::Paint() {
  if (ColorPicker* p = picker.get())
    p->setColor(Color::HSVToRGB(Random::Range(0.0f, 1.0f), Random::Range(0.5f, 1.0f), Random::Range(0.4f, 1.0f)));
}

}  // namespace cc
