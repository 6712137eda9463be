/*
 * Fills in the missing references at start, then gives one car to the session and to the category
 * browsers. A later car switch takes the same route through BindCurrentCar.
 */
#include "garage/tuning_scene_car_binder.h"

#include "garage/car_tuning_visual_controller.h"
#include "garage/tuning_category_manager.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"

namespace cc {

void TuningSceneCarBinder::Start() {
  if (!currentCar) currentCar = FindObjectOfType<CarTuningVisualController>();
  if (!shopSession) shopSession = FindObjectOfType<TuningShopSession>();
  // A list with entries is kept as it is, which allows a scene to bind only some browsers.
  if (!categoryManagers || categoryManagers->empty()) {
    categoryManagers.emplace();
    for (TuningCategoryManager* browser : FindObjectsOfType<TuningCategoryManager>())
      categoryManagers->push_back(browser);
  }
  BindCurrentCar();
}

void TuningSceneCarBinder::SetCurrentCar(CarTuningVisualController* car) {
  currentCar = car;
  BindCurrentCar();
}

void TuningSceneCarBinder::BindCurrentCar() {
  CarTuningVisualController* car = currentCar.get();
  if (car == nullptr) return;
  // Entering the shop takes a new snapshot and empties the basket, so rebinding the same car also
  // drops pending choices.
  if (TuningShopSession* session = shopSession.get()) session->EnterShop(car);
  if (!categoryManagers) return;
  for (const Ref<TuningCategoryManager>& browser : *categoryManagers)
    if (browser) browser->SetCurrentCar(car);
}

}  // namespace cc
