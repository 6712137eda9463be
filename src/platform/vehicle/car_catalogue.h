#pragma once
// The vehicle kit's ordered car list as the game ships it (content file cars.json): each car's
// display name, showroom price, whether a new player owns it, and its looks (body style, paint,
// size). The position in the list is the car index used everywhere in the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/result.h"

namespace cc {

struct CarCatalogueEntry {
  std::string name;
  std::int64_t price = 0;
  bool ownedAtStart = false;
  // How it is built; an absent or unreadable member leaves the builder's own choice.
  std::string style;             // body style name, e.g. "sedan", "van", "pickup"
  std::optional<Color> color;    // factory paint
  std::optional<Vector3> size;   // width, body height, length in metres
  // Driven wheels ("drive": "front" or "rear"); absent, the builder chooses by the style.
  std::optional<bool> frontWheelDrive;
  bool police = false;  // carries a light bar and sirens
};

struct CarCatalogue {
  static constexpr const char* kFileName = "cars.json";
  static constexpr std::size_t kMaxFileBytes = 4 << 20;

  std::vector<CarCatalogueEntry> cars;
  // Looks that could not be read (the car keeps the builder's choice), one line each.
  std::vector<std::string> warnings;

  // {"cars": [{"name": text, "price": whole number, "owned": boolean, "style": text,
  // "color": "#RRGGBB", "size": [width, height, length], "drive": "front" or "rear",
  // "police": boolean}, ...]}; every car needs a name and a price that is not negative; the other
  // members may be left out.
  static Result<CarCatalogue> Parse(std::string_view json);
  static Result<CarCatalogue> LoadFile(const std::filesystem::path& file);
  // The catalogue in the current engine run's content folder.
  static Result<CarCatalogue> LoadFromContent();
};

}  // namespace cc
