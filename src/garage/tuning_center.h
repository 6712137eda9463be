#pragma once
// The garage's wheel size panel: four sliders (front radius and width, rear radius and width)
// bound to the car's wheels, both wheels of an axle at once.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;
class CustomWheelScaler;
class Slider;

class TuningCenter : public Component {
 public:
  static constexpr float kRadiusSliderMin = 0.6f;
  static constexpr float kRadiusSliderMax = 1.35f;
  static constexpr float kWidthSliderMin = 0.1f;
  static constexpr float kWidthSliderMax = 2.0f;

  Ref<CustomWheelScaler> frontLWheelScaler, frontRWheelScaler, rearLWheelScaler, rearRWheelScaler;
  Ref<Slider> frontRadiusSlider, frontWidthSlider, rearRadiusSlider, rearWidthSlider;
  Ref<CarController> _playerCar;

  void Start() override;

  static void OnRadiusChanged(float value, CustomWheelScaler* scaler, CustomWheelScaler* secondScaler);
  static void OnWidthChanged(float value, CustomWheelScaler* scaler, CustomWheelScaler* secondScaler);
};

}  // namespace cc
