/*
 * Draws the basket from the shop session and sends the player's presses back to it. The screen
 * keeps no basket data of its own: a press changes the session, whose BasketChanged event leads to
 * Refresh, which rebuilds all rows, the total and the buy button's state.
 */
#include "garage/tuning_basket_ui.h"

#include <vector>

#include "garage/tuning_basket_item_ui.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/base/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/localization.h"

namespace cc {

void TuningBasketUI::Start() {
  if (TuningShopSession* session = shopSession.get()) session->BasketChanged.AddListener(this, &TuningBasketUI::Refresh);
  if (Button* buy = buyButton.get()) buy->onClick.AddListener(this, &TuningBasketUI::BuyBasket);
  if (Button* cancel = cancelButton.get()) cancel->onClick.AddListener(this, &TuningBasketUI::CancelAndExit);
  // Entries added before this listener was attached raised no redraw here, so the first drawing is
  // done by hand.
  Refresh();
}

void TuningBasketUI::Refresh() {
  GameObject* rows = content.get();
  TuningBasketItemUI* templateRow = itemTemplate.get();
  TuningShopSession* session = shopSession.get();
  if (rows == nullptr || templateRow == nullptr || session == nullptr) return;

  Transform& parent = rows->transform();
  // Walks by index, so it relies on Destroy leaving the child attached for now; if children were
  // detached at once, every second row would be skipped.
  for (int i = 0; i < parent.childCount(); ++i) Destroy(parent.GetChild(i)->gameObject());

  // The row buttons capture this reference rather than the raw pointer, so a press can check that
  // the session still exists.
  const Ref<TuningShopSession> sessionRef(session);
  const std::vector<TuningShopSession::BasketEntry> entries = session->BasketEntries();
  for (const TuningShopSession::BasketEntry& entry : entries) {
    GameObject* copy = Instantiate(templateRow->gameObject(), &parent);
    auto* row = copy != nullptr ? copy->GetComponent<TuningBasketItemUI>() : nullptr;
    if (row == nullptr) continue;
    copy->SetActive(true);  // the template itself is kept hidden
    // The slot id is captured by value because the entry belongs to a local list that is gone by
    // the time the button is pressed.
    row->Init(entry, [sessionRef, id = entry.slotId] {
      if (sessionRef) sessionRef->RemoveFromBasket(id);
    });
  }

  if (Text* total = totalPriceText.get()) total->text = FormatMoney(session->TotalPrice());
  // An empty basket cannot be bought, so the button is disabled until there is an entry.
  if (Button* buy = buyButton.get()) buy->setInteractable(!entries.empty());
}

void TuningBasketUI::BuyBasket() {
  if (TuningShopSession* session = shopSession.get()) session->BuyBasket();
}

void TuningBasketUI::CancelAndExit() {
  if (TuningShopSession* session = shopSession.get()) session->CancelAndExit();
}

}  // namespace cc
