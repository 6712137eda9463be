#pragma once
// The line under a tuning category's name: the variant the car shows now and its price
// ("Ксенон · 1,200"), or "Куплено" for a stock or owned one; it follows every step at once.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;
class TuningCategoryManager;

class TuningSlotInfo : public Component {
 public:
  Ref<TuningCategoryManager> browser;
  Ref<Text> variantText;

  // What the line says for the browser's car now; empty without a car or slot.
  std::string Describe() const;

  void LateUpdate() override;
};

}  // namespace cc
