#pragma once
// The save record: all lasting progress of the player.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cc {

// The tuning variant fitted on one slot of one car.
struct TuningInstalledPart {
  std::string carId;
  std::string slotId;
  std::int32_t variantIndex = 0;

  TuningInstalledPart(std::string carId_, std::string slotId_, std::int32_t variantIndex_)
      : carId(std::move(carId_)), slotId(std::move(slotId_)), variantIndex(variantIndex_) {}
  friend bool operator==(const TuningInstalledPart&, const TuningInstalledPart&) = default;
};

// An absent list (std::nullopt) is what records of earlier versions leave out.
struct Datas {
  static constexpr std::size_t kCarCount = 43;
  static constexpr std::int64_t kStartingMoney = 65'000'000;

  std::optional<std::vector<bool>> availableCars = std::vector<bool>(kCarCount, false);
  std::optional<std::vector<std::int64_t>> priceList;
  std::optional<std::vector<std::string>> nameCars;
  std::int64_t moneyFinance = kStartingMoney;
  bool promoActivated = false;
  std::optional<std::vector<std::string>> activatedPromos = std::vector<std::string>{};
  std::optional<std::vector<std::string>> ownedTuningParts = std::vector<std::string>{};
  std::optional<std::vector<TuningInstalledPart>> installedTuningParts = std::vector<TuningInstalledPart>{};

  friend bool operator==(const Datas&, const Datas&) = default;
};

// One row of the promo table.
struct PromoCodes {
  std::string codeName;
  std::int64_t rewardMoney = 0;
};

}  // namespace cc
