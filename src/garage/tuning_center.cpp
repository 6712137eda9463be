/*
 * Connects four sliders, radius and width for each axle, to the wheel scalers of the player's car.
 * Start finds the scalers, gives the sliders their range and starting value, and only then
 * attaches the handlers. From then on each slider movement goes to the left and right wheel of its
 * axle through ApplyTuningSettings. The left wheel leads: its factors set the sliders, and without
 * it a change is ignored.
 */
#include "garage/tuning_center.h"

#include "garage/custom_wheel_scaler.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

namespace {
// Gives null both for a missing wheel and for a wheel without a scaler, so callers need only one
// check.
CustomWheelScaler* ScalerOf(const Ref<VehicleWheel>& wheel) {
  VehicleWheel* w = wheel.get();
  return w != nullptr ? w->GetComponent<CustomWheelScaler>() : nullptr;
}

// The slider shows the left wheel's factor; the right wheel of the axle follows it (not stored).
void SetUp(Slider* slider, float min, float max, float value, float& rightWheelField, bool hasRight) {
  // Done before the slider check, so the right wheel is matched to the left even when the slider
  // is not set.
  if (hasRight) rightWheelField = value;
  if (slider == nullptr) return;
  // The range goes in before the value, so that the value is set against the new limits and not
  // the slider's earlier ones.
  slider->setMinValue(min);
  slider->setMaxValue(max);
  slider->setValue(value);
}

// Heard while the tuning centre lives.
void Bind(TuningCenter& center, Slider* slider, void (*handler)(float, CustomWheelScaler*, CustomWheelScaler*),
          const Ref<CustomWheelScaler>& left, const Ref<CustomWheelScaler>& right) {
  if (slider == nullptr) return;
  // The lambda holds its own references and resolves them at each change, so a wheel that has gone
  // reaches the handler as null, which the handler checks.
  slider->onValueChanged.AddListener(&center,
                                     [handler, left, right](float value) { handler(value, left.get(), right.get()); });
}
}  // namespace

void TuningCenter::Start() {
  _playerCar = FindObjectOfType<CarController>();
  if (CarController* car = _playerCar.get()) {
    frontLWheelScaler = ScalerOf(car->frontLeftWheel);
    rearLWheelScaler = ScalerOf(car->rearLeftWheel);
    frontRWheelScaler = ScalerOf(car->frontRightWheel);
    rearRWheelScaler = ScalerOf(car->rearRightWheel);
  }
  CustomWheelScaler* frontL = frontLWheelScaler.get();
  CustomWheelScaler* rearL = rearLWheelScaler.get();
  // Both left wheels are required: if either has no scaler, no slider is set up or bound, not even
  // those of the other axle. The right wheels are optional.
  if (frontL == nullptr || rearL == nullptr) return;
  CustomWheelScaler* frontR = frontRWheelScaler.get();
  CustomWheelScaler* rearR = rearRWheelScaler.get();
  // SetUp takes the right wheel's field by reference, so something must be passed even without a
  // right wheel; hasRight is false then and this variable is not written.
  float unused = 0;

  SetUp(frontRadiusSlider.get(), kRadiusSliderMin, kRadiusSliderMax, frontL->radiusScale,
        frontR != nullptr ? frontR->radiusScale : unused, frontR != nullptr);
  SetUp(frontWidthSlider.get(), kWidthSliderMin, kWidthSliderMax, frontL->wheelWidthScale,
        frontR != nullptr ? frontR->wheelWidthScale : unused, frontR != nullptr);
  SetUp(rearRadiusSlider.get(), kRadiusSliderMin, kRadiusSliderMax, rearL->radiusScale,
        rearR != nullptr ? rearR->radiusScale : unused, rearR != nullptr);
  SetUp(rearWidthSlider.get(), kWidthSliderMin, kWidthSliderMax, rearL->wheelWidthScale,
        rearR != nullptr ? rearR->wheelWidthScale : unused, rearR != nullptr);

  // Tied only now, so that setting the start values stores nothing.
  Bind(*this, frontRadiusSlider.get(), &TuningCenter::OnRadiusChanged, frontLWheelScaler, frontRWheelScaler);
  Bind(*this, frontWidthSlider.get(), &TuningCenter::OnWidthChanged, frontLWheelScaler, frontRWheelScaler);
  // The same two handlers serve both axles; only the pair of scalers bound to them differs.
  Bind(*this, rearRadiusSlider.get(), &TuningCenter::OnRadiusChanged, rearLWheelScaler, rearRWheelScaler);
  Bind(*this, rearWidthSlider.get(), &TuningCenter::OnWidthChanged, rearLWheelScaler, rearRWheelScaler);
}

void TuningCenter::OnRadiusChanged(float value, CustomWheelScaler* scaler, CustomWheelScaler* secondScaler) {
  if (scaler == nullptr) return;
  // ApplyTuningSettings takes both factors, so each wheel's own width is passed back unchanged.
  // With a slider value of 1.1 and widths of 0.9 left and 0.8 right, the calls are (1.1, 0.9) and
  // (1.1, 0.8).
  scaler->ApplyTuningSettings(value, scaler->wheelWidthScale);
  if (secondScaler != nullptr) secondScaler->ApplyTuningSettings(value, secondScaler->wheelWidthScale);
}

void TuningCenter::OnWidthChanged(float value, CustomWheelScaler* scaler, CustomWheelScaler* secondScaler) {
  if (scaler == nullptr) return;
  // The mirror case: the radius passed along is the target radiusScale, not smoothRadiusScale, so
  // moving the width slider while the wheel is still growing does not stop it at a halfway size.
  scaler->ApplyTuningSettings(scaler->radiusScale, value);
  if (secondScaler != nullptr) secondScaler->ApplyTuningSettings(secondScaler->radiusScale, value);
}

}  // namespace cc
