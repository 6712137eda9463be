/*
 * Fills the vehicle kit with one car per catalogue entry, building every model straight away. The
 * measurements come from the entry's position in the catalogue, and only the name is taken from
 * the entry itself.
 */
#include "scenes/game_cars.h"

#include <cstddef>
#include <iterator>

#include "platform/vehicle/car_catalogue.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_input_binding.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

// The remainders use different cycles, so neighbouring cars differ in several ways. Index 7 gives
// length 3.8, width 1.7, height 0.94, body height 0.45 + 0.47 = 0.92, mass 1140, front-wheel
// drive, and paint 7 % 7 = 0, the first one.
CarBlueprint GameCarBlueprint(int index, const std::string& name) {
  static constexpr Color kPaints[] = {{0.93f, 0.93f, 0.93f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.75f, 0.1f, 0.1f, 1},
                                      {0.12f, 0.3f, 0.7f, 1},   {0.7f, 0.72f, 0.75f, 1}, {0.95f, 0.75f, 0.1f, 1},
                                      {0.15f, 0.45f, 0.25f, 1}};
  // A negative index would give negative remainders and a huge paint subscript, so it counts as 0.
  const int i = index < 0 ? 0 : index;
  CarBlueprint car;
  car.name = name;
  const float length = 3.6f + 0.2f * static_cast<float>(i % 6);
  const float width = 1.6f + 0.1f * static_cast<float>(i % 3);
  const float height = 0.7f + 0.08f * static_cast<float>(i % 4);
  car.bodySize = {width, height, length};
  car.bodyHeight = 0.45f + height / 2;  // the floor stays at the same height above the road
  car.mass = 1000 + 20 * static_cast<float>(i);
  car.wheelRadius = 0.32f + 0.02f * static_cast<float>(i % 3);
  car.wheelBase = length * 0.62f;
  car.track = width - 0.1f;
  car.frontWheelDrive = i % 2 == 1;
  car.bodyColor = kPaints[static_cast<std::size_t>(i) % std::size(kPaints)];
  return car;
}

void RegisterGameCars() {
  VehicleInputBinding::Get().enabled = true;  // the keyboard and the gamepad drive the player's car
  VehicleKit& kit = VehicleKit::Get();
  if (kit.carCount() > 0) return;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    Log::Error("Vehicle kit: " + catalogue.error() + "; no cars are listed");
    return;
  }
  int index = 0;
  // The index rises in catalogue order, so reordering the catalogue changes how the cars look.
  for (const CarCatalogueEntry& entry : catalogue.value().cars)
    kit.AddCar(*BuildCar(GameCarBlueprint(index++, entry.name)), entry.name);
}

}  // namespace cc
