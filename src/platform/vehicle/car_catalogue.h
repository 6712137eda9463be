#pragma once
// The vehicle kit's ordered car list as the game ships it (content file cars.json): each car's
// display name, showroom price and whether a new player owns it. The position in the list is
// the car index used everywhere in the game.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace cc {

struct CarCatalogueEntry {
  std::string name;
  std::int64_t price = 0;
  bool ownedAtStart = false;
};

struct CarCatalogue {
  static constexpr const char* kFileName = "cars.json";

  std::vector<CarCatalogueEntry> cars;

  // {"cars": [{"name": text, "price": whole number, "owned": boolean}, ...]}; every car needs a
  // name and a price that is not negative, "owned" may be left out.
  static Result<CarCatalogue> Parse(std::string_view json);
  static Result<CarCatalogue> LoadFile(const std::filesystem::path& file);
  // The catalogue in the current engine run's content folder.
  static Result<CarCatalogue> LoadFromContent();
};

}  // namespace cc
