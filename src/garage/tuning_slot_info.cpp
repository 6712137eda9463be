/*
 * Builds the line for the variant shown in a browser's slot and keeps a text field equal to it,
 * asking the car anew each frame instead of listening for changes.
 */
#include "garage/tuning_slot_info.h"

#include "garage/car_tuning_visual_controller.h"
#include "garage/tuning_category_manager.h"
#include "platform/base/text.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/localization.h"

namespace cc {

std::string TuningSlotInfo::Describe() const {
  const TuningCategoryManager* category = browser.get();
  CarTuningVisualController* car = category != nullptr ? category->currentCar.get() : nullptr;
  if (car == nullptr || !car->HasSlot(category->slotId)) return {};
  const std::int32_t index = car->GetCurrentIndex(category->slotId);
  const std::string name = car->GetVariantDisplayName(category->slotId, index);
  const std::int32_t price = car->GetVariantPrice(category->slotId, index, category->fallbackPrice);
  const bool owned = car->IsOwned(category->slotId, index);
  // An owned variant and one priced 0 or less read the same, so a free part never shows a sum.
  return name + " · " + (owned || price <= 0 ? Translate("garage.bought") : FormatMoney(price));
}

void TuningSlotInfo::LateUpdate() {
  Text* text = variantText.get();
  if (text == nullptr) return;
  std::string line = Describe();
  // The text is assigned only when it differs, which spares the field a write on frames without a
  // change.
  if (text->text != line) text->text = std::move(line);
}

}  // namespace cc
