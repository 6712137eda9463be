#pragma once
// A category button of the garage's customisation menu: opens its panel and marks itself as the
// pressed one. The menu resets its own set of buttons; the rim colour one is not among them, so
// it is reset here.

#include "platform/core/component.h"
#include "garage/customization_canvas.h"

namespace cc {

class CustomizationCategoryButton : public Component {
 public:
  Ref<CustomizationCanvas> menu;
  void (CustomizationCanvas::*select)() = nullptr;

  void Press();
};

}  // namespace cc
