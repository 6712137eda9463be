#pragma once
// Ties the garage scene together: the car model, the shop session and the category browsers.
// Starting (or switching the car) restarts the session on the car and hands it to every browser.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarTuningVisualController;
class TuningCategoryManager;
class TuningShopSession;

class TuningSceneCarBinder : public Component {
 public:
  Ref<CarTuningVisualController> currentCar;
  Ref<TuningShopSession> shopSession;
  // Absent or empty: every browser of the scene.
  std::optional<std::vector<Ref<TuningCategoryManager>>> categoryManagers;

  void Start() override;

  void SetCurrentCar(CarTuningVisualController* car);
  void BindCurrentCar();
};

}  // namespace cc
