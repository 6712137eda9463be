#pragma once
// The garage panel of one step-through kind: up and down buttons step the variant on the car in
// the garage; for the paid kinds a buy button charges `upgradePrice` and keeps the variant, and
// a cancel button shows the bought one again. Leaving the garage with an unbought change puts
// the bought variant back in the store, so the map never shows a part that was not paid for.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"
#include "plates/step_variant.h"

namespace cc {

class VariantShopPanel : public Component {
 public:
  Ref<Button> upButton;
  Ref<Button> downButton;
  Ref<Button> confirmButton;  // none for a free kind
  Ref<Button> cancelButton;
  std::int32_t upgradePrice = 2000;
  Ref<StepVariant> _playerCarS;
  std::int32_t backupIndex = 0;

  void Start() override;
  void OnDestroy() override;

  void BuyUpgrade();
  void CancelUpgrade();
  // The buy button is offered only while the car shows a variant other than the bought one.
  void RefreshBuyButton();

 protected:
  // This kind's variant component on the garage car, or none.
  virtual StepVariant* FindOnCar(GameObject& car) const = 0;
  virtual bool paid() const { return true; }

 private:
  std::string boughtKey_;  // the store key of the bought index, kept for the end of the visit
};

template <class Kind, bool Paid = true>
class VariantShopPanelOf : public VariantShopPanel {
 protected:
  StepVariant* FindOnCar(GameObject& car) const override { return car.GetComponentInChildren<Kind>(true); }
  bool paid() const override { return Paid; }
};

class OblisManager : public VariantShopPanelOf<OblisovkaTuning> {};
class BackLightManager : public VariantShopPanelOf<BackLightScript> {};
class frontLightManager : public VariantShopPanelOf<frontLightsScripts> {};
class NomerManager : public VariantShopPanelOf<SetActiveNomer, false> {};

// The car in the garage: the one with the vehicle kit's car controller, else the tuning model.
GameObject* FindGarageCar();

}  // namespace cc
