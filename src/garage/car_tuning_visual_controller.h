#pragma once
// The tuning catalogue of one car model: its slots (places that take one of several
// interchangeable visual parts), the variants of each slot with their names and prices, which
// variant is shown, and what the player owns and has fitted, kept in the save record.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarTuningVisualController : public Component {
 public:
  static constexpr std::int32_t kDefaultVariantPrice = 2000;

  struct TuningVariantInfo {
    std::string displayName;  // empty or white space: no name of its own
    std::int32_t price = kDefaultVariantPrice;
  };

  struct TuningSlot {
    std::string slotId;
    std::string displayName;  // empty or white space: the slot id is shown
    std::int32_t defaultIndex = 0;
    // One object per variant, index 0 the stock one; empty elements are left alone.
    std::optional<std::vector<Ref<GameObject>>> variants;
    // Parallel to variants; may be absent or shorter.
    std::optional<std::vector<TuningVariantInfo>> variantInfo;
    std::int32_t currentIndex = 0;  // run-time state
  };

  // Slot id to the variant shown on it.
  using Snapshot = std::map<std::string, std::int32_t>;

  // Taken from the object's name when left blank.
  std::string carId;
  // Empty elements are skipped everywhere.
  std::vector<std::optional<TuningSlot>> slots;

  void Start() override;

  const std::string& CarId();

  bool HasSlot(std::string_view slotId) const;
  std::int32_t GetCurrentIndex(std::string_view slotId) const;
  std::int32_t GetVariantsCount(std::string_view slotId) const;
  std::string GetSlotDisplayName(std::string_view slotId) const;
  std::string GetVariantDisplayName(std::string_view slotId, std::int32_t index) const;
  std::int32_t GetVariantPrice(std::string_view slotId, std::int32_t index, std::int32_t fallbackPrice) const;

  // Shows a variant (clamped to the slot's range) without storing anything.
  void Preview(std::string_view slotId, std::int32_t index);
  void Step(std::string_view slotId, std::int32_t direction);

  Snapshot CreateSnapshot() const;
  void RestoreSnapshot(const std::optional<Snapshot>& snapshot);

  std::string GetPartId(std::string_view slotId, std::int32_t index);
  bool IsOwned(std::string_view slotId, std::int32_t index);
  // Appends to the owned list of the save record; the caller saves.
  void AddOwnedPart(std::string_view slotId, std::int32_t index);
  // Record the fitted variant in the save record and save it.
  void SaveInstalledPart(std::string_view slotId);
  void SaveInstalledPart(std::string_view slotId, std::int32_t index);

  // Used by the shop and the category browsers.
  TuningSlot* GetSlot(std::string_view slotId);
  const TuningSlot* GetSlot(std::string_view slotId) const;
  void RefreshSlot(TuningSlot& slot);
  void RefreshAllSlots();
  void LoadInstalledParts();
  void EnsureTuningLists();

 private:
  // The fitted parts are read from the save record once, on Start or at the first call that needs
  // them, whichever comes first: a car bound in the frame it was made shows its own parts.
  void EnsureInstalledPartsLoaded();
  bool installedPartsLoaded_ = false;
};

}  // namespace cc
