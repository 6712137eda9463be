#pragma once
// The basket screen of the garage: one row per basket entry, the total, and buy and cancel.
// It redraws on every change of the basket, wherever in the garage the change was made.

#include "platform/core/component.h"
#include "platform/base/event.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class Text;
class TuningBasketItemUI;
class TuningShopSession;

class TuningBasketUI : public Component {
 public:
  Ref<TuningShopSession> shopSession;  // not looked up when unset
  Ref<GameObject> content;             // parent of the rows; every child is a row
  Ref<TuningBasketItemUI> itemTemplate;  // kept outside `content`
  Ref<Text> totalPriceText;
  Ref<Button> buyButton;
  Ref<Button> cancelButton;

  void Start() override;

  void Refresh();

 private:
  void BuyBasket();
  void CancelAndExit();
};

}  // namespace cc
