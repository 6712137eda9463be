#pragma once
// A colour picker: hue, saturation and value with an alpha, held as a colour. Setting the colour
// notifies the listeners when it changes (callers that move the picker themselves and do not
// want their own change taken for the player's say so around the call, or set it without notify).

#include "platform/base/math.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_selectable.h"

namespace cc {

class ColorPicker : public Selectable {
 public:
  UiEvent<Color> onColorChanged;

  Color color() const { return color_; }
  // Components are clamped to [0, 1]; a colour with a component that is not a number is refused.
  void setColor(Color color) { Set(color, true); }
  void SetColorWithoutNotify(Color color) { Set(color, false); }

  // The same colour by hue (0..1, wrapping), saturation and value, keeping the alpha.
  void SetHSV(float hue, float saturation, float value);
  // Hue, saturation and value of the colour now (hue 0 for greys).
  void GetHSV(float& hue, float& saturation, float& value) const;

 private:
  void Set(Color color, bool notify);
  Color color_ = Color::White();
};

}  // namespace cc
