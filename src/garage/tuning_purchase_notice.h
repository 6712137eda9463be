#pragma once
// The garage's answer to the buy button on screen: the message the game logs for a purchase
// bought or refused, in green or red, for a few seconds of real time.

#include <string>

#include "platform/base/event.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;
class TuningShopSession;

class TuningPurchaseNotice : public Component {
 public:
  Ref<TuningShopSession> shopSession;
  Ref<Text> messageText;
  float showSeconds = 4;

  void Show(bool bought, const std::string& message);

  void Start() override;
  void Update() override;

 private:
  double hideAt_ = -1;
};

}  // namespace cc
