/*
 * Keeps a garage tool's button locked until its price is paid from the stored coins. Start
 * disables the button and AccesUpdate opens it if the stored flag is 1; a purchase writes the flag
 * and runs AccesUpdate again.
 */
#include "garage/tuning_shop.h"

#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "progress/money_script.h"

namespace cc {

namespace {
void RefreshCoins() {
  if (MoneyScript* coins = MoneyScript::Instance()) coins->CheckMoney();
}
}  // namespace

void TuningShop::Start() {
  btb = GetComponent<Button>();
  if (Button* button = btb.get()) button->setInteractable(false);
  AccesUpdate();
}

void TuningShop::AccesUpdate() {
  access = PlayerPrefs::GetInt(AccessKey(), 0);
  if (Text* text = blockPrice.get()) text->text = std::to_string(price);
  if (access != 1) return;
  if (GameObject* overlay = block.get()) overlay->SetActive(false);
  if (Text* text = blockPrice.get()) text->gameObject().SetActive(false);
  if (Button* button = btb.get()) button->setInteractable(true);
  RefreshCoins();
}

void TuningShop::OnButtonDown() {
  const std::int32_t coins = PlayerPrefs::GetInt(MoneyScript::kMoneyKey, 0);
  MoneyScript* counter = MoneyScript::Instance();
  if (counter != nullptr) counter->money = coins;
  // An already unlocked tool is not charged twice. Exactly enough coins will do: 500 coins at
  // price 500 leaves 0.
  if (access != 0 || coins < price) return;
  PlayerPrefs::SetInt(AccessKey(), 1);
  PlayerPrefs::SetInt(MoneyScript::kMoneyKey, coins - price);
  if (counter != nullptr) counter->money = coins - price;
  // Both the unlock and the reduced balance are set before this one save.
  PlayerPrefs::Save();
  AccesUpdate();
  if (Button* button = btb.get()) button->setInteractable(true);
  RefreshCoins();
}

}  // namespace cc
