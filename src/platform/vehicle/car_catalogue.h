#pragma once
// The vehicle kit's ordered car list as the game ships it (content file cars.json): each car's
// display name, showroom price, whether a new player owns it, its looks (body style, paint,
// size) and its class, which sets how fast it goes, how quickly it gets there and its fuel tank.
// The position in the list is the car index used everywhere in the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/result.h"

namespace cc {

// How the cars of one class drive.
struct CarClass {
  std::string name;
  float topSpeed = 0;       // km/h
  float zeroToSixty = 0;    // seconds from a standstill to 60 km/h at full throttle
  float fuelTank = 0;       // litres
  float fuelPerKilometre = 0;  // litres at full throttle
};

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
  static constexpr int kKitVarieties = 4;
  int kitVariety = 0;  // which of the game's sets of step-through parts the car comes with
  std::string carClass;          // a class of the catalogue's list; empty: the kit's own car
};

struct CarCatalogue {
  static constexpr const char* kFileName = "cars.json";
  static constexpr std::size_t kMaxFileBytes = 4 << 20;

  std::vector<CarCatalogueEntry> cars;
  std::vector<CarClass> classes;
  // Looks that could not be read (the car keeps the builder's choice), one line each.
  std::vector<std::string> warnings;

  // The class a car names, or none.
  const CarClass* ClassOf(const CarCatalogueEntry& car) const;

  // {"classes": [{"name": text, "topSpeed": km/h, "zeroToSixty": seconds, "fuelTank": litres,
  // "fuelPerKilometre": litres}, ...],
  //  "cars": [{"name": text, "price": whole number, "owned": boolean, "style": text,
  // "color": "#RRGGBB", "size": [width, height, length], "drive": "front" or "rear",
  // "police": boolean, "kitVariety": 0 to 3, "class": text}, ...]}; every car needs a name and a price that is not
  // negative; the other members may be left out. A class with a missing or out-of-range number
  // is left out, and a car naming no listed class drives as the kit's own car; both with a
  // warning.
  static Result<CarCatalogue> Parse(std::string_view json);
  static Result<CarCatalogue> LoadFile(const std::filesystem::path& file);
  // The catalogue in the current engine run's content folder.
  static Result<CarCatalogue> LoadFromContent();
};

}  // namespace cc
