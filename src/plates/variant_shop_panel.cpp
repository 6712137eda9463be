/*
 * Remembers the bought variant's index, lets the step buttons preview others on the car, and
 * either charges for the shown one or goes back to the remembered one. For paid kinds Start holds
 * the store key back, so steps stay off the disk until BuyUpgrade commits the key or OnDestroy
 * restores the bought index and ends the hold. Comparisons and returns go by backupIndex, which
 * moves on only with a purchase.
 */
#include "plates/variant_shop_panel.h"

#include "garage/car_tuning_visual_controller.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/car_controller.h"
#include "progress/manager.h"

namespace cc {

GameObject* FindGarageCar() {
  if (auto* car = FindObjectOfType<CarController>()) return &car->gameObject();
  if (auto* model = FindObjectOfType<CarTuningVisualController>()) return &model->gameObject();
  return nullptr;
}

void VariantShopPanel::Start() {
  if (GameObject* car = FindGarageCar()) _playerCarS = FindOnCar(*car);
  StepVariant* variant = _playerCarS.get();
  if (variant != nullptr) {
    // The car's parts start before this panel only when they were made first; load to be sure.
    variant->LoadData();
    variant->RefreshVisuals();
    backupIndex = variant->currentOb;
    boughtKey_ = variant->SaveKey();
    // Light steps store themselves: until bought they are previews, which must not reach the disk.
    if (paid()) PlayerPrefs::HoldBack(boughtKey_);
  }
  if (Button* up = upButton.get())
    up->onClick.AddListener(this, [this] {
      if (_playerCarS) _playerCarS->UpOblisovka();
      RefreshBuyButton();
    });
  if (Button* down = downButton.get())
    down->onClick.AddListener(this, [this] {
      if (_playerCarS) _playerCarS->DownOblisovka();
      RefreshBuyButton();
    });
  if (Button* buy = confirmButton.get())
    buy->onClick.AddListener(this, &VariantShopPanel::BuyUpgrade);
  if (Button* cancel = cancelButton.get())
    cancel->onClick.AddListener(this, &VariantShopPanel::CancelUpgrade);
  RefreshBuyButton();
}

void VariantShopPanel::RefreshBuyButton() {
  Button* buy = confirmButton.get();
  if (buy == nullptr) return;
  const StepVariant* variant = _playerCarS.get();
  buy->gameObject().SetActive(variant != nullptr && variant->currentOb != backupIndex);
}

void VariantShopPanel::OnDestroy() {
  // An empty key means Start found no variant, so nothing was held.
  if (!paid() || boughtKey_.empty()) return;
  StepVariant* variant = _playerCarS.get();
  // The car may be gone before this panel. The bought index is then written under the key without
  // asking what was shown last.
  if (variant == nullptr || variant->currentOb != backupIndex) {
    if (variant != nullptr) variant->SetOblisovka(backupIndex);
    PlayerPrefs::SetInt(boughtKey_, backupIndex);
  }
  PlayerPrefs::Release(boughtKey_);
}

void VariantShopPanel::BuyUpgrade() {
  StepVariant* variant = _playerCarS.get();
  if (variant == nullptr) return;
  if (variant->currentOb == backupIndex) {
    Log::Info("Вы ничего не изменили");
    return;
  }
  Manager* manager = Manager::Instance();
  if (manager == nullptr || !manager->myData) return;
  if (manager->myData->moneyFinance < upgradePrice) {
    Log::Info("Недостаточно денег!");
    // Too little money also ends the preview: with 1500 and a price of 2000 the bought variant
    // comes back on the car.
    CancelUpgrade();
    return;
  }
  {
    // The charge and the bought variant reach the disk together or not at all.
    PreferencesTransaction purchase;
    manager->myData->moneyFinance -= upgradePrice;
    manager->SaveData();
    variant->SaveData();
    // The key is still held, so saving the variant alone would leave the purchase off the disk.
    PlayerPrefs::CommitHeld(boughtKey_);
    if (!purchase.Commit()) Log::Error("SaveData: the preferences store could not be written");
  }
  manager->UpdateUI();
  backupIndex = variant->currentOb;
  Log::Info("Обвес куплен!");
  // With the button gone, further steps are previews again, which OnDestroy takes back;
  // RefreshBuyButton returns early when it finds no button.
  if (Button* buy = confirmButton.get()) Destroy(&buy->gameObject());
}

void VariantShopPanel::CancelUpgrade() {
  StepVariant* variant = _playerCarS.get();
  if (variant == nullptr) return;
  variant->SetOblisovka(backupIndex);
  // Light steps store themselves: the bought index goes back into the store too.
  variant->SaveData();
  Log::Info("Возврат к старому обвесу");
  RefreshBuyButton();
}

}  // namespace cc
