/*
 * Keeps a basket of previewed changes for one car and either buys it whole or rolls it back.
 * EnterShop records a snapshot of the car, PreviewPart compares each choice with it to add or drop
 * an entry, and BuyBasket or CancelAndExit ends the round by emptying the basket. The map finds
 * entries by id, insertionOrder_ holds their order, and basketEntries is a list rebuilt from both,
 * so changes go through PutEntry, EraseEntry or ClearBasket to keep the three in step. Listeners
 * learn of changes through BasketChanged.
 */
#include "garage/tuning_shop_session.h"

#include <algorithm>
#include <limits>

#include "analytics/analytics_data_collector.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "progress/manager.h"
#include "platform/ui/localization.h"

namespace cc {

void TuningShopSession::Start() {
  // A car already set is kept; the search only fills an empty reference.
  if (!currentCar) currentCar = FindObjectOfType<CarTuningVisualController>();
  if (currentCar) EnterShop(currentCar.get());
}

void TuningShopSession::Update() { DropEntriesOfGoneCar(); }

bool TuningShopSession::DropEntriesOfGoneCar() {
  if (currentCar) return false;
  // The ids are collected first because EraseEntry rebuilds basketEntries, which would break a
  // loop running over it. Module entries stay, as they are not slots of the car.
  std::vector<std::string> gone;
  for (const BasketEntry& entry : basketEntries)
    if (!entry.isModule) gone.push_back(entry.slotId);
  if (gone.empty()) return false;
  for (const std::string& id : gone) EraseEntry(id);
  Log::Warning("The tuned car is gone; its " + std::to_string(gone.size()) + " parts leave the basket");
  RaiseBasketChanged();
  return true;
}

std::int32_t TuningShopSession::TotalPrice() const {
  std::int64_t total = 0;
  for (const BasketEntry& entry : basketEntries) total += entry.PriceToPay();
  // Module prices come from the scene set-up; a sum past the 32-bit range must not wrap.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The snapshot is what later rollbacks return to, so it has to be taken before the first preview.
// Without a car there is none, and the rollback of slots is then skipped.
void TuningShopSession::EnterShop(CarTuningVisualController* car) {
  currentCar = car;
  if (car != nullptr)
    enterSnapshot = car->CreateSnapshot();
  else
    enterSnapshot.reset();
  ClearBasket();
}

void TuningShopSession::PreviewPart(std::string_view slotId, std::int32_t variantIndex, std::int32_t fallbackPrice) {
  CarTuningVisualController* car = currentCar.get();
  if (car == nullptr || !car->HasSlot(slotId)) return;
  car->Preview(slotId, variantIndex);

  // Going back to the variant recorded in the snapshot is no change to pay for. Entering with
  // variant 0 and previewing 2 adds an entry; previewing 0 again removes it. A slot the snapshot
  // does not hold gets an entry for whichever variant is chosen.
  bool backToEnterVariant = false;
  if (enterSnapshot) {
    auto recorded = enterSnapshot->find(std::string(slotId));
    backToEnterVariant = recorded != enterSnapshot->end() && recorded->second == variantIndex;
  }
  if (backToEnterVariant) {
    EraseEntry(slotId);
  } else {
    BasketEntry entry;
    entry.slotId = std::string(slotId);
    entry.partId = car->GetPartId(slotId, variantIndex);
    entry.displayName = car->GetSlotDisplayName(slotId) + ": " + car->GetVariantDisplayName(slotId, variantIndex);
    entry.variantIndex = variantIndex;
    entry.price = car->GetVariantPrice(slotId, variantIndex, fallbackPrice);
    // An owned variant costs 0 but still enters the basket, since buying is also what saves it as
    // the installed part.
    entry.alreadyOwned = car->IsOwned(slotId, variantIndex);
    entry.isModule = false;
    PutEntry(std::move(entry));
  }
  RaiseBasketChanged();
}

void TuningShopSession::SetModuleEntry(std::string_view moduleId, std::string displayName, std::int32_t price,
                                       std::function<void()> commit, std::function<void()> restore,
                                       bool alreadyOwned) {
  BasketEntry entry;
  entry.slotId = std::string(moduleId);
  entry.partId = std::string(moduleId);
  entry.displayName = std::move(displayName);
  entry.variantIndex = 0;
  entry.price = std::max(price, 0);
  entry.alreadyOwned = alreadyOwned;
  entry.isModule = true;
  entry.commit = std::move(commit);
  entry.restore = std::move(restore);
  PutEntry(std::move(entry));
  RaiseBasketChanged();
}

void TuningShopSession::ClearModuleEntry(std::string_view moduleId) {
  if (EraseEntry(moduleId)) RaiseBasketChanged();
}

void TuningShopSession::RemoveFromBasket(std::string_view id) {
  auto found = basketBySlot.find(id);
  if (found == basketBySlot.end()) return;
  // The entry is moved out before erasing, because its restore action and slot id are needed after
  // the map has dropped it. The restore then runs with the entry already gone from the basket.
  BasketEntry removed = std::move(found->second);
  EraseEntry(id);
  if (removed.isModule) {
    if (removed.restore) removed.restore();
  } else if (CarTuningVisualController* car = currentCar.get(); car != nullptr && enterSnapshot) {
    auto recorded = enterSnapshot->find(removed.slotId);
    if (recorded != enterSnapshot->end()) car->Preview(removed.slotId, recorded->second);
  }
  RaiseBasketChanged();
}

bool TuningShopSession::HasEntry(std::string_view id) const { return basketBySlot.find(id) != basketBySlot.end(); }

bool TuningShopSession::BuyBasket() {
  Manager* manager = Manager::Instance();
  if (manager == nullptr || !manager->myData) return false;
  // Parts of a car that has gone cannot be fitted: they are neither charged nor bought.
  DropEntriesOfGoneCar();

  const std::int32_t total = TotalPrice();
  // Money equal to the total is enough: 500 pays for a basket of 500. On refusal the rollback
  // comes before the event, so listeners find the basket already empty.
  if (manager->myData->moneyFinance < total) {
    CancelAndExit();
    Log::Warning(kRefusedMessage);
    PurchaseFinished.Invoke(false, Translate("garage.tuningRefused"));
    return false;
  }
  // Money, every part and every module's commit reach the disk together or not at all.
  PreferencesTransaction purchase;
  manager->myData->moneyFinance -= total;

  // The actions below may touch the basket; work on the list as it was charged.
  const std::vector<BasketEntry> charged = basketEntries;
  for (const BasketEntry& entry : charged)
    if (!entry.alreadyOwned) AnalyticsDataCollector::Instance().OnCustomizationPurchased(entry.displayName);
  for (const BasketEntry& entry : charged) {
    if (entry.isModule) {
      if (entry.commit) entry.commit();
    } else if (CarTuningVisualController* car = currentCar.get()) {
      // Owning and fitting are recorded separately: the first makes the variant free from now on,
      // the second stores which one the car wears.
      car->AddOwnedPart(entry.slotId, entry.variantIndex);
      car->SaveInstalledPart(entry.slotId, entry.variantIndex);
    }
  }

  manager->SaveData();
  if (!purchase.Commit()) Log::Error("SaveData: the preferences store could not be written");
  manager->UpdateUI();
  // The snapshot is renewed so that a later rollback, and the comparison in PreviewPart, start
  // from the state after the purchase instead of the one on entering.
  if (CarTuningVisualController* car = currentCar.get()) enterSnapshot = car->CreateSnapshot();
  ClearBasket();
  Log::Info(kBoughtMessage);
  PurchaseFinished.Invoke(true, Translate("garage.tuningBought"));
  return true;
}

void TuningShopSession::CancelAndExit() {
  // Restore actions are outside code that may call back into the session and rebuild
  // basketEntries, so the loop runs over a copy.
  const std::vector<BasketEntry> entries = basketEntries;
  for (const BasketEntry& entry : entries)
    if (entry.isModule && entry.restore) entry.restore();
  if (CarTuningVisualController* car = currentCar.get(); car != nullptr && enterSnapshot)
    car->RestoreSnapshot(enterSnapshot);
  ClearBasket();
}

void TuningShopSession::ExitGarage() { AnalyticsDataCollector::Instance().OnGarageExit(); }

void TuningShopSession::LeaveGarage() {
  // An empty basket has nothing to undo; the exit is reported either way.
  if (!basketEntries.empty()) CancelAndExit();
  ExitGarage();
}

void TuningShopSession::PutEntry(BasketEntry entry) {
  auto found = basketBySlot.find(entry.slotId);
  if (found != basketBySlot.end()) {
    found->second = std::move(entry);  // a replaced entry keeps its place
  } else {
    insertionOrder_.push_back(entry.slotId);
    // The key is copied before the entry is moved, so it does not depend on a moved-from string.
    std::string key = entry.slotId;
    basketBySlot.emplace(std::move(key), std::move(entry));
  }
  RebuildList();
}

bool TuningShopSession::EraseEntry(std::string_view id) {
  auto found = basketBySlot.find(id);
  if (found == basketBySlot.end()) return false;
  basketBySlot.erase(found);
  // The search needs no check for a miss, because each id in the map is also in insertionOrder_
  // exactly once.
  insertionOrder_.erase(std::find(insertionOrder_.begin(), insertionOrder_.end(), id));
  RebuildList();
  return true;
}

// Replaces every element, so references and iterators into basketEntries do not outlive a PutEntry
// or EraseEntry. Each id in the order list must be in the map, as the lookup is dereferenced
// unchecked.
void TuningShopSession::RebuildList() {
  basketEntries.clear();
  basketEntries.reserve(insertionOrder_.size());
  for (const std::string& id : insertionOrder_) basketEntries.push_back(basketBySlot.find(id)->second);
}

// Drops the entries without running their restore actions; callers that want a rollback do it
// first. The event is raised even if the basket was empty.
void TuningShopSession::ClearBasket() {
  basketBySlot.clear();
  insertionOrder_.clear();
  basketEntries.clear();
  RaiseBasketChanged();
}

void TuningShopSession::RaiseBasketChanged() { BasketChanged.Invoke(); }

}  // namespace cc
