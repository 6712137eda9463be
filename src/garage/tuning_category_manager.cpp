/*
 * Turns button presses into a variant change on one slot. Next and Previous go through Step, which
 * makes sure of a car and the slot, works out the neighbouring index and hands it to the shop
 * session, or straight to the car when there is no session. The car is looked up at Start and
 * again whenever the reference is empty.
 */
#include "garage/tuning_category_manager.h"

#include <algorithm>

#include "garage/car_tuning_visual_controller.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace cc {

void TuningCategoryManager::Start() {
  if (!shopSession) shopSession = FindObjectOfType<TuningShopSession>();
  FindCurrentCar();
  // The buttons may outlive the browser; a press then finds no browser and does nothing.
  if (Button* up = upButton.get())
    up->onClick.AddListener(this, &TuningCategoryManager::Next);
  if (Button* down = downButton.get())
    down->onClick.AddListener(this, &TuningCategoryManager::Previous);
}

void TuningCategoryManager::Next() { Step(+1); }

void TuningCategoryManager::Previous() { Step(-1); }

void TuningCategoryManager::FindCurrentCar() {
  // The session's car takes precedence, so that browser and shop work on the same one; the scene
  // search is the fallback.
  if (TuningShopSession* session = shopSession.get(); session != nullptr && session->CurrentCar() != nullptr)
    currentCar = session->CurrentCar();
  else
    currentCar = FindObjectOfType<CarTuningVisualController>();
}

bool TuningCategoryManager::CanUse() {
  // A car that is already set is kept, even if the session has since moved on to another.
  if (!currentCar) FindCurrentCar();
  CarTuningVisualController* car = currentCar.get();
  return car != nullptr && car->GetSlot(slotId) != nullptr;
}

void TuningCategoryManager::Step(std::int32_t direction) {
  if (!CanUse()) return;
  CarTuningVisualController* car = currentCar.get();
  const CarTuningVisualController::TuningSlot* slot = car->GetSlot(slotId);
  // A slot without variants has no valid index; leaving here also keeps the upper limit below from
  // becoming -1.
  if (slot == nullptr || !slot->variants || slot->variants->empty()) return;
  const std::int64_t last = static_cast<std::int64_t>(slot->variants->size()) - 1;
  // The ends do not wrap: with 4 variants, index 3 stepped by +1 gives 4 and is clamped to 3, and
  // index 0 stepped by -1 stays 0. The sum is made in 64 bits so that it cannot overflow before
  // the clamp.
  const auto target =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{slot->currentIndex} + direction, 0, last));
  // At either end the target can equal the current index, and the preview call is still made.
  if (TuningShopSession* session = shopSession.get())
    session->PreviewPart(slotId, target, fallbackPrice);
  else
    car->Preview(slotId, target);
}

}  // namespace cc
