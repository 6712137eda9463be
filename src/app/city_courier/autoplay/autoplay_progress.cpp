// Progress: the player redeems a promo code on the main menu and sees the money grow.
#include <algorithm>
#include <cctype>
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "platform/core/engine.h"
#include "platform/base/text.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "progress/promo_code.h"

namespace cc {
namespace {

bool RedeemPromoCode(AutoplayDriver& driver) {
  if (!driver.RunUntil([] { return Manager::Instance() != nullptr && FindObjectOfType<PromoCode>() != nullptr; }, 10.0,
                       "the main menu has a progress manager and the promo panel"))
    return false;
  driver.Frames(2);  // the panel finds its manager when it starts
  Manager& manager = *Manager::Instance();
  PromoCode& panel = *FindObjectOfType<PromoCode>();
  if (!driver.Expect(manager.myData.has_value() && panel.inputPromo && panel.manager, "the promo panel is wired"))
    return false;

  // A data folder kept from an earlier session may have redeemed the codes already.
  const auto& redeemed = *manager.myData->activatedPromos;
  const auto fresh = std::find_if(manager.promoCodesList.begin(), manager.promoCodesList.end(), [&](const PromoCodes& row) {
    return std::find(redeemed.begin(), redeemed.end(), ToUpper(row.codeName)) == redeemed.end();
  });
  const std::int64_t before = manager.myData->moneyFinance;
  if (fresh == manager.promoCodesList.end()) {
    panel.inputPromo->setText(manager.promoCodesList.front().codeName);
    panel.SetThePromo();
    return driver.Expect(panel.PromoCancel && panel.PromoCancel->activeSelf() && manager.myData->moneyFinance == before,
                         "a code redeemed before is refused");
  }

  // Typed the way players do: lower case, a stray space.
  std::string typed = " " + fresh->codeName + " ";
  std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  panel.inputPromo->setText(typed);
  panel.SetThePromo();
  driver.Frames(1);
  bool ok = driver.Expect(manager.whatPromo == 1, "the promo code is redeemed");
  ok = driver.Expect(manager.myData->moneyFinance == before + fresh->rewardMoney, "the money grew by the code's reward") && ok;
  ok = driver.Expect(panel.PromoActive && panel.PromoActive->activeSelf(), "the success panel is shown") && ok;
  ok = driver.Expect(panel.inputPromo->text().empty(), "the input field is cleared") && ok;
  const Text* shown = manager.MoneyText.empty() || !manager.MoneyText.front() ? nullptr : manager.MoneyText.front().get();
  ok = driver.Expect(shown != nullptr && shown->text == FormatInt64(manager.myData->moneyFinance, "N0"),
                     "the money text shows the new amount") && ok;
  return ok;
}

}  // namespace

const AutoplayStep kRedeemPromoCode{"redeem a promo code on the main menu", RedeemPromoCode};

}  // namespace cc
