#pragma once
// The garage's shop session: every change previewed on the car becomes a priced basket entry at
// once; the basket is then bought as a whole (money taken, every change made permanent) or
// rolled back as a whole to the state the car had on entering (or after the last purchase).
//
// Besides slot entries for the car's tuning slots, other parts of the garage (paint, plate)
// hand in module entries with a commit and a restore action. The rules they rely on: commit runs
// only inside a successful BuyBasket, after the money is taken and before the record is saved;
// restore runs on RemoveFromBasket of that entry and on CancelAndExit (also when a purchase fails
// for lack of money); EnterShop, ClearModuleEntry and a replacing SetModuleEntry run neither.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "garage/car_tuning_visual_controller.h"
#include "platform/core/component.h"
#include "platform/base/event.h"
#include "platform/core/object.h"

namespace cc {

class TuningShopSession : public Component {
 public:
  struct BasketEntry {
    std::string slotId;  // a car slot id or a module id ("paint", "plate")
    std::string partId;  // the tuning part id, or the module id again
    std::string displayName;
    std::int32_t variantIndex = 0;
    std::int32_t price = 0;
    bool alreadyOwned = false;
    bool isModule = false;
    std::function<void()> commit;   // module entries only
    std::function<void()> restore;  // module entries only

    // Never below 0: a price set below 0 must not pay the player.
    std::int32_t PriceToPay() const { return alreadyOwned || price < 0 ? 0 : price; }
  };

  Ref<CarTuningVisualController> currentCar;
  std::optional<CarTuningVisualController::Snapshot> enterSnapshot;
  Event<> BasketChanged;
  // After every purchase attempt: whether it went through, and the message for the garage
  // screen, in the player's language.
  Event<bool, const std::string&> PurchaseFinished;
  // The log's fixed lines; the screen shows the same words in the player's language.
  static constexpr const char* kBoughtMessage = "Тюнинг куплен и применен.";  // log only
  static constexpr const char* kRefusedMessage = "Недостаточно денег. Тюнинг возвращен к исходному состоянию.";  // log only

  void Start() override;
  // Slot entries of a car that has gone leave the basket.
  void Update() override;

  CarTuningVisualController* CurrentCar() const { return currentCar.get(); }
  const std::vector<BasketEntry>& BasketEntries() const { return basketEntries; }
  // Sum of what the entries cost, kept within the 32-bit range.
  std::int32_t TotalPrice() const;

  void EnterShop(CarTuningVisualController* car);
  void PreviewPart(std::string_view slotId, std::int32_t variantIndex, std::int32_t fallbackPrice);
  void SetModuleEntry(std::string_view moduleId, std::string displayName, std::int32_t price,
                      std::function<void()> commit, std::function<void()> restore, bool alreadyOwned);
  void ClearModuleEntry(std::string_view moduleId);
  void RemoveFromBasket(std::string_view id);
  bool HasEntry(std::string_view id) const;
  bool BuyBasket();
  // Rolls the basket back; the session stays on its car.
  void CancelAndExit();
  void ExitGarage();
  // The player leaves the garage: previews the car already shows (and the kit already stored) are
  // not taken along unpaid.
  void LeaveGarage();

 private:
  void PutEntry(BasketEntry entry);
  bool EraseEntry(std::string_view id);
  void RebuildList();
  void ClearBasket();
  void RaiseBasketChanged();
  // Removes the slot entries when the bound car is gone (nothing could record them); true when any went.
  bool DropEntriesOfGoneCar();

  // At most one entry per slot or module id (they share one key space); basketEntries holds the
  // same entries in insertion order, the order in which they are shown, charged and committed.
  std::map<std::string, BasketEntry, std::less<>> basketBySlot;
  std::vector<std::string> insertionOrder_;
  std::vector<BasketEntry> basketEntries;
};

}  // namespace cc
