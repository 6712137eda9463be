/*
 * Sends every change of value, bounds or rounding through Set, which adjusts the value before
 * comparing it. A new range that still holds the value therefore raises nothing.
 */
#include "platform/ui/ui_slider.h"

#include <cmath>

#include "platform/base/math.h"

namespace cc {

float Slider::ClampValue(float value) const {
  float clamped = Clamp(value, minValue_, maxValue_);
  if (wholeNumbers_) clamped = static_cast<float>(RoundHalfToEven(clamped));
  return clamped;
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return;  // a broken input keeps the slider where it is
  const float clamped = ClampValue(value);
  // With whole numbers, a drag from 3 to 3.2 rounds back to 3 and stays silent.
  if (clamped == value_) return;
  value_ = clamped;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::setMinValue(float value) {
  if (std::isnan(value) || value == minValue_) return;
  // Stored before Set, which clamps against it: raising the minimum to 0.5 moves a value of 0.2 to
  // 0.5 and notifies once.
  minValue_ = value;
  Set(value_, true);
}

void Slider::setMaxValue(float value) {
  if (std::isnan(value) || value == maxValue_) return;
  maxValue_ = value;
  Set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range has no length to divide by, so it is answered here.
  if (Approximately(minValue_, maxValue_)) return 0;
  return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float normalized) { setValue(Lerp(minValue_, maxValue_, normalized)); }

}  // namespace cc
