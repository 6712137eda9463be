#pragma once
// What the garage sells for every car (content file tuning.json): the tuning slots with their
// names, the variants of each with names and prices, and how prices grow with the car's class
// (a part for a dear car costs more). Prices are in the game's money, the size of courier pay.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace cc {

struct TuningPriceList {
  static constexpr const char* kFileName = "tuning.json";

  struct Variant {
    std::string name;
    std::int32_t price = 0;
  };
  struct Slot {
    std::string id;
    std::string name;
    std::vector<Variant> variants;  // index 0 is the stock part
  };
  struct PriceClass {
    std::optional<std::int64_t> upToCarPrice;  // absent: every dearer car
    double factor = 1;
  };

  std::int32_t fallbackPrice = 2'000'000;
  std::vector<PriceClass> priceClasses;  // the first class whose bound holds the car's price
  std::vector<Slot> slots;

  // The factor of the car's class, 1 when no class holds it.
  double FactorFor(std::int64_t carPrice) const;
  // A variant's price for a car of that price: scaled, rounded to a hundred thousand, and kept
  // within the range of a single item's price.
  std::int32_t PriceFor(std::int32_t basePrice, std::int64_t carPrice) const;

  // Every slot needs an id and at least one variant; prices are whole numbers of 0 or more.
  [[nodiscard]] static Result<TuningPriceList> Parse(std::string_view json);
  [[nodiscard]] static Result<TuningPriceList> LoadFromContent();
};

}  // namespace cc
