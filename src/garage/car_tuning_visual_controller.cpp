/*
 * Shows one variant per tuning slot of a car and records in the save data which variants are owned
 * and which are installed. Saved choices are loaded on demand: Start, or an earlier call that
 * needs them, runs EnsureInstalledPartsLoaded, which reads the indices and refreshes the slots.
 * Preview and Step change only what is shown; SaveInstalledPart records a choice, and AddOwnedPart
 * tracks ownership separately. Both kinds of entry depend on CarId, so a car's id must stay the
 * same between sessions.
 */
#include "garage/car_tuning_visual_controller.h"

#include <algorithm>

#include "platform/base/text.h"
#include "progress/manager.h"
#include "platform/ui/localization.h"

namespace cc {

namespace {

// The live save record, or none without a manager or record.
Datas* SaveRecord() {
  Manager* manager = Manager::Instance();
  if (manager == nullptr || !manager->myData) return nullptr;
  return &*manager->myData;
}

// Needs a count of at least 1, since with 0 the upper bound would fall below the lower one; the
// callers check for empty lists first. With 3 variants, 7 becomes 2 and -1 becomes 0.
std::int32_t ClampToVariants(std::int64_t index, std::size_t count) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(count) - 1));
}

}  // namespace

void CarTuningVisualController::Start() { EnsureInstalledPartsLoaded(); }

void CarTuningVisualController::EnsureInstalledPartsLoaded() {
  if (installedPartsLoaded_) return;
  LoadInstalledParts();
  RefreshAllSlots();
}

const std::string& CarTuningVisualController::CarId() {
  // The object's name is copied into carId once, so renaming the object later does not change the
  // keys.
  if (IsNullOrWhiteSpace(carId)) carId = gameObject().name();
  return carId;
}

CarTuningVisualController::TuningSlot* CarTuningVisualController::GetSlot(std::string_view slotId) {
  // Empty slots are skipped, and the first match wins if two slots share an id.
  for (auto& slot : slots)
    if (slot && slot->slotId == slotId) return &*slot;
  return nullptr;
}

const CarTuningVisualController::TuningSlot* CarTuningVisualController::GetSlot(std::string_view slotId) const {
  return const_cast<CarTuningVisualController*>(this)->GetSlot(slotId);
}

bool CarTuningVisualController::HasSlot(std::string_view slotId) const { return GetSlot(slotId) != nullptr; }

std::int32_t CarTuningVisualController::GetCurrentIndex(std::string_view slotId) const {
  // This const getter may trigger the first load, which sets slot indices and switches variant
  // objects on or off.
  const_cast<CarTuningVisualController*>(this)->EnsureInstalledPartsLoaded();
  const TuningSlot* slot = GetSlot(slotId);
  // An unknown slot also reads as 0, the index treated as stock; HasSlot tells the two apart.
  return slot != nullptr ? slot->currentIndex : 0;
}

std::int32_t CarTuningVisualController::GetVariantsCount(std::string_view slotId) const {
  const TuningSlot* slot = GetSlot(slotId);
  return slot != nullptr && slot->variants ? static_cast<std::int32_t>(slot->variants->size()) : 0;
}

std::string CarTuningVisualController::GetSlotDisplayName(std::string_view slotId) const {
  const TuningSlot* slot = GetSlot(slotId);
  if (slot == nullptr) return std::string(slotId);
  // A blank display name falls back to the raw id, which is not translated.
  return IsNullOrWhiteSpace(slot->displayName) ? slot->slotId : Translate(slot->displayName);
}

std::string CarTuningVisualController::GetVariantDisplayName(std::string_view slotId, std::int32_t index) const {
  const TuningSlot* slot = GetSlot(slotId);
  if (slot == nullptr) return std::to_string(index);
  // The variant's own name comes first, then the stock label for index 0, then the slot's name
  // with the number: index 2 of a slot shown as "Spoiler" gives "Spoiler 2".
  if (slot->variantInfo && index >= 0 && static_cast<std::size_t>(index) < slot->variantInfo->size()) {
    const std::string& name = (*slot->variantInfo)[static_cast<std::size_t>(index)].displayName;
    if (!IsNullOrWhiteSpace(name)) return Translate(name);
  }
  if (index == 0) return Translate("garage.stock");
  return GetSlotDisplayName(slotId) + " " + std::to_string(index);
}

std::int32_t CarTuningVisualController::GetVariantPrice(std::string_view slotId, std::int32_t index,
                                                         std::int32_t fallbackPrice) const {
  // Stock costs nothing, in line with IsOwned. An index past the variant info uses the fallback
  // price (index 3 with 3 entries, for example), and negative prices are raised to 0.
  if (index < 1) return 0;
  const TuningSlot* slot = GetSlot(slotId);
  if (slot != nullptr && slot->variantInfo && static_cast<std::size_t>(index) < slot->variantInfo->size())
    return std::max((*slot->variantInfo)[static_cast<std::size_t>(index)].price, 0);
  return std::max(fallbackPrice, 0);
}

void CarTuningVisualController::Preview(std::string_view slotId, std::int32_t index) {
  EnsureInstalledPartsLoaded();
  TuningSlot* slot = GetSlot(slotId);
  if (slot == nullptr || !slot->variants || slot->variants->empty()) return;
  slot->currentIndex = ClampToVariants(index, slot->variants->size());
  RefreshSlot(*slot);
}

void CarTuningVisualController::Step(std::string_view slotId, std::int32_t direction) {
  EnsureInstalledPartsLoaded();
  const TuningSlot* slot = GetSlot(slotId);
  if (slot == nullptr || GetVariantsCount(slotId) < 1) return;
  // Added in 64 bits so that a large direction cannot overflow. Stepping stops at the ends instead
  // of wrapping: with 4 variants, 3 plus 1 gives 4 and is cut back to 3.
  const std::int64_t target = static_cast<std::int64_t>(slot->currentIndex) + direction;
  Preview(slotId, ClampToVariants(target, slot->variants->size()));
}

void CarTuningVisualController::RefreshSlot(TuningSlot& slot) {
  if (!slot.variants) return;
  auto& variants = *slot.variants;
  // LoadInstalledParts copies saved indices unchecked, so they are brought into range here: a
  // saved 5 with 3 variants shows index 2.
  if (!variants.empty()) slot.currentIndex = ClampToVariants(slot.currentIndex, variants.size());
  for (std::size_t i = 0; i < variants.size(); ++i)
    if (GameObject* variant = variants[i].get()) variant->SetActive(static_cast<std::int32_t>(i) == slot.currentIndex);
}

void CarTuningVisualController::RefreshAllSlots() {
  for (auto& slot : slots)
    if (slot) RefreshSlot(*slot);
}

CarTuningVisualController::Snapshot CarTuningVisualController::CreateSnapshot() const {
  const_cast<CarTuningVisualController*>(this)->EnsureInstalledPartsLoaded();
  Snapshot snapshot;
  // Takes the index shown now, whether or not it was saved as installed.
  for (const auto& slot : slots)
    if (slot && !IsNullOrWhiteSpace(slot->slotId)) snapshot[slot->slotId] = slot->currentIndex;
  return snapshot;
}

void CarTuningVisualController::RestoreSnapshot(const std::optional<Snapshot>& snapshot) {
  EnsureInstalledPartsLoaded();
  if (!snapshot) return;
  // Going through Preview clamps each index and skips unknown slots; slots absent from the
  // snapshot keep their current variant.
  for (const auto& [slotId, index] : *snapshot) Preview(slotId, index);
}

std::string CarTuningVisualController::GetPartId(std::string_view slotId, std::int32_t index) {
  // Car "sedan", slot "spoiler" and index 2 give "sedan_spoiler_2". Owned parts are stored under
  // this text, so a changed format would no longer match existing saves.
  std::string id = CarId();
  id += '_';
  id += slotId;
  id += '_';
  id += std::to_string(index);
  return id;
}

bool CarTuningVisualController::IsOwned(std::string_view slotId, std::int32_t index) {
  // Stock counts as owned even without a save record; other variants then count as not owned.
  if (index <= 0) return true;
  Datas* record = SaveRecord();
  if (record == nullptr) return false;
  EnsureTuningLists();
  const std::string partId = GetPartId(slotId, index);
  const auto& owned = *record->ownedTuningParts;
  return std::find(owned.begin(), owned.end(), partId) != owned.end();
}

void CarTuningVisualController::AddOwnedPart(std::string_view slotId, std::int32_t index) {
  if (index <= 0) return;
  Datas* record = SaveRecord();
  if (record == nullptr) return;
  EnsureTuningLists();
  std::string partId = GetPartId(slotId, index);
  auto& owned = *record->ownedTuningParts;
  // Adds each part id once and does not save by itself: the entry stays in the live record until
  // something calls SaveData.
  if (std::find(owned.begin(), owned.end(), partId) == owned.end()) owned.push_back(std::move(partId));
}

void CarTuningVisualController::SaveInstalledPart(std::string_view slotId) {
  EnsureInstalledPartsLoaded();
  const TuningSlot* slot = GetSlot(slotId);
  if (slot == nullptr) return;
  // Saves the variant currently shown, so a preview becomes the installed part.
  SaveInstalledPart(slot->slotId, slot->currentIndex);
}

void CarTuningVisualController::SaveInstalledPart(std::string_view slotId, std::int32_t index) {
  Datas* record = SaveRecord();
  if (record == nullptr) return;
  EnsureTuningLists();
  const std::string& car = CarId();
  auto& installed = *record->installedTuningParts;
  // Keeps one entry per car and slot by updating the first match in place. The index is stored as
  // given; clamping happens when the slot is refreshed.
  auto entry = std::find_if(installed.begin(), installed.end(),
                            [&](const TuningInstalledPart& part) { return part.carId == car && part.slotId == slotId; });
  if (entry != installed.end())
    entry->variantIndex = index;
  else
    installed.emplace_back(car, std::string(slotId), index);
  Manager::Instance()->SaveData();
}

void CarTuningVisualController::LoadInstalledParts() {
  // Marks the load as done even without a save record, in which case the slots take their
  // defaultIndex.
  installedPartsLoaded_ = true;
  EnsureTuningLists();
  const Datas* record = SaveRecord();
  const std::string& car = CarId();
  for (auto& slot : slots) {
    if (!slot) continue;
    slot->currentIndex = slot->defaultIndex;
    if (record == nullptr || !record->installedTuningParts) continue;
    for (const TuningInstalledPart& part : *record->installedTuningParts)
      if (part.carId == car && part.slotId == slot->slotId) {
        slot->currentIndex = part.variantIndex;
        // The first match wins, the same entry that SaveInstalledPart updates.
        break;
      }
  }
}

void CarTuningVisualController::EnsureTuningLists() {
  Datas* record = SaveRecord();
  if (record == nullptr) return;
  // Creates only the missing lists, so existing entries are kept; callers rely on this before
  // dereferencing them.
  if (!record->ownedTuningParts) record->ownedTuningParts.emplace();
  if (!record->installedTuningParts) record->installedTuningParts.emplace();
}

}  // namespace cc
