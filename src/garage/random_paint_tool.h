#pragma once
// The garage's random colour tool: puts a random lively colour into the paint station's picker.

#include "platform/core/component.h"

namespace cc {

class ColorPicker;

class RandomPaintTool : public Component {
 public:
  Ref<ColorPicker> picker;
  void Paint();
};

}  // namespace cc
