/*
 * Fills a row's texts from one basket entry and ties its button to the action supplied by the
 * caller; a part that is owned or has no positive price shows the bought label instead of an
 * amount.
 */
#include "garage/tuning_basket_item_ui.h"

#include "platform/base/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/localization.h"

namespace cc {

void TuningBasketItemUI::Init(const TuningShopSession::BasketEntry& entry, std::function<void()> removeAction) {
  if (Text* name = nameText.get()) name->text = entry.displayName;
  if (Text* price = priceText.get())
    price->text = entry.alreadyOwned || entry.price <= 0 ? Translate("garage.bought") : FormatMoney(entry.price);
  if (Button* remove = removeButton.get()) {
    // Cleared first, so a second Init on the same row leaves only the latest action.
    remove->onClick.RemoveAllListeners();
    remove->onClick.AddListener(std::move(removeAction));
  }
}

}  // namespace cc
