#pragma once
// A label that reads the plate of the car in the plate editor as the player sees it, e.g.
// "01 | A 123 BC": region code, then the digit and letter cells left to right as they stand.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_text.h"

namespace cc {

class TuningManager;
class UzbDigit;
class UZBBukva;
class RegionalPlateController;

class PlatePreviewText : public Component {
 public:
  Ref<Text> text;
  Ref<TuningManager> editor;

  void LateUpdate() override;
  static std::string Describe(const UzbDigit* digits, const UZBBukva* letters, const RegionalPlateController* region);
};

}  // namespace cc
