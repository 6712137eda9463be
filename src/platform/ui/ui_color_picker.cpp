/*
 * Keeps one RGBA colour with components from 0 to 1 and works out hue, saturation and value from
 * it on request. Direct setting and SetHSV both end in Set, which stores and notifies. Hue is not
 * stored, so it is lost once the colour turns grey.
 */
#include "platform/ui/ui_color_picker.h"

#include <algorithm>
#include <cmath>

namespace cc {

void ColorPicker::Set(Color color, bool notify) {
  if (!std::isfinite(color.r) || !std::isfinite(color.g) || !std::isfinite(color.b) || !std::isfinite(color.a)) return;
  const Color clamped{Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), Clamp01(color.a)};
  // Compared after clamping: red 1.5 on a colour already at red 1 raises nothing.
  if (clamped == color_) return;
  color_ = clamped;
  if (notify) onColorChanged.Invoke(color_);
}

void ColorPicker::SetHSV(float hue, float saturation, float value) {
  if (!std::isfinite(hue) || !std::isfinite(saturation) || !std::isfinite(value)) return;
  Color rgb = Color::HSVToRGB(hue, Clamp01(saturation), Clamp01(value));
  rgb.a = color_.a;
  setColor(rgb);
}

void ColorPicker::GetHSV(float& hue, float& saturation, float& value) const {
  const float maxC = std::max({color_.r, color_.g, color_.b});
  const float minC = std::min({color_.r, color_.g, color_.b});
  const float range = maxC - minC;
  value = maxC;
  saturation = maxC > 0 ? range / maxC : 0.0f;
  if (range <= 0) {
    hue = 0;
    return;
  }
  float h = 0;
  if (maxC == color_.r)
    h = (color_.g - color_.b) / range;
  else if (maxC == color_.g)
    h = 2 + (color_.b - color_.r) / range;
  else
    h = 4 + (color_.r - color_.g) / range;
  // Purplish reds come out negative: for (1, 0, 0.5) h is -0.5, and the wrap turns -0.083 into
  // 0.917.
  hue = Repeat(h / 6.0f, 1.0f);
}

}  // namespace cc
