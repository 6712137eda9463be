/*
 * Hands the typed text to the progress manager and reads whatPromo straight after, so the outcome
 * must be in place when ActivatePromoCode returns.
 */
#include "progress/promo_code.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_input_field.h"
#include "progress/manager.h"

namespace cc {

void PromoCode::Start() { manager = FindObjectOfType<Manager>(); }

void PromoCode::SetThePromo() {
  if (!inputPromo) {
    Log::Error("PromoCode: inputPromo не назначен!");
    return;
  }
  const std::string typed = inputPromo->text();
  if (typed.empty()) {
    Log::Warning("Поле ввода промокода пустое!");
    return;
  }
  if (!manager) {
    Log::Error("PromoCode: Manager не найден!");
    return;
  }
  // Both panels go dark first, so an earlier outcome cannot stay beside the new one. A whatPromo
  // other than 0 or 1 leaves both hidden, and the typed text is cleared only on 1.
  if (PromoActive) PromoActive->SetActive(false);
  if (PromoCancel) PromoCancel->SetActive(false);
  manager->ActivatePromoCode(typed);
  if (manager->whatPromo == 1) {
    if (PromoActive) PromoActive->SetActive(true);
    inputPromo->setText("");
  } else if (manager->whatPromo == 0) {
    if (PromoCancel) PromoCancel->SetActive(true);
  }
}

}  // namespace cc
