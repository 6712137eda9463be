#pragma once
// A slider over a range. Setting the value clamps it to the range (and rounds it with
// `wholeNumbers`) and notifies the listeners only when the stored value changes; changing the
// range or the whole-number switch re-applies the rules to the current value the same way.

#include <string>

#include "platform/ui/ui_event.h"
#include "platform/ui/ui_selectable.h"

namespace cc {

class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;
  // What the slider shows on its bar ("4x", "75%"); empty: the number itself.
  std::string valueText;

  float value() const { return value_; }
  void setValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void setMinValue(float value);
  void setMaxValue(float value);
  void setWholeNumbers(bool whole);

  // Position of the value within the range, 0 to 1 (0 for an empty range).
  float normalizedValue() const;
  void setNormalizedValue(float normalized);

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace cc
