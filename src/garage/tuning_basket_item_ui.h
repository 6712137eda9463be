#pragma once
// One row of the basket screen: the entry's name, its price (or "Куплено") and a remove button.

#include <functional>

#include "garage/tuning_shop_session.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class Text;

class TuningBasketItemUI : public Component {
 public:
  Ref<Text> nameText;
  Ref<Text> priceText;
  Ref<Button> removeButton;

  void Init(const TuningShopSession::BasketEntry& entry, std::function<void()> removeAction);
};

}  // namespace cc
