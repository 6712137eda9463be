/*
 * Shows the outcome of a purchase and takes it away again: Start subscribes Show to the session's
 * event, Show sets a deadline, and Update clears the text once that has passed.
 */
#include "garage/tuning_purchase_notice.h"

#include "garage/tuning_shop_session.h"
#include "platform/core/time.h"
#include "platform/ui/ui_text.h"

namespace cc {

void TuningPurchaseNotice::Start() {
  if (Text* text = messageText.get()) text->text.clear();
  if (TuningShopSession* session = shopSession.get()) session->PurchaseFinished.AddListener(this, &TuningPurchaseNotice::Show);
}

void TuningPurchaseNotice::Show(bool bought, const std::string& message) {
  Text* text = messageText.get();
  if (text == nullptr) return;
  text->text = message;
  text->color = bought ? Color{0.1f, 0.55f, 0.15f, 1} : Color{0.8f, 0.1f, 0.1f, 1};
  // A second message before the deadline replaces the first and gets the full time.
  hideAt_ = Time::realtimeSinceStartupAsDouble() + showSeconds;
}

void TuningPurchaseNotice::Update() {
  // A negative deadline means nothing is waiting to be cleared.
  if (hideAt_ < 0 || Time::realtimeSinceStartupAsDouble() < hideAt_) return;
  hideAt_ = -1;
  if (Text* text = messageText.get()) text->text.clear();
}

}  // namespace cc
