#pragma once
// One tuning category of the garage: a slot of the car with an up and a down button. Each press
// steps the slot one variant, previews it on the car and puts it into the shop basket.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class CarTuningVisualController;
class TuningShopSession;

class TuningCategoryManager : public Component {
 public:
  std::string slotId = "front_lights";
  std::int32_t fallbackPrice = 2000;
  Ref<TuningShopSession> shopSession;
  Ref<Button> upButton;
  Ref<Button> downButton;
  Ref<CarTuningVisualController> currentCar;

  void Start() override;

  void Next();
  void Previous();
  void SetCurrentCar(CarTuningVisualController* car) { currentCar = car; }
  void FindCurrentCar();

  void Step(std::int32_t direction);
  bool CanUse();
};

}  // namespace cc
