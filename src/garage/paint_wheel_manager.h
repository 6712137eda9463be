#pragma once
// The garage's rim colour station: the picked colour goes on every wheel of the car and is stored
// at once, free of charge.

#include <string>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class ColorPicker;
class CustomizationManager;

class PaintWheelManager : public Component {
 public:
  Ref<ColorPicker> picker;
  Ref<CustomizationManager> customizationManager;

  void Start() override;

  void onChangeColor();               // black rims on the car, not stored
  void OnColorChanged(Color color);   // the picker's change handler

  // "RGBA(r, g, b, a)" with three decimals.
  static std::string ColorText(Color color);
};

}  // namespace cc
