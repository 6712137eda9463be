#include "scenes/common/game_cars.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/vehicle/vehicle_input_binding.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/car_models.h"
#include "garage/tuning_price_list.h"

namespace cc {

namespace {

// What every car's maker reads: the catalogue and the price list, read once.
struct CarSources {
  CarCatalogue catalogue;
  std::optional<TuningPriceList> prices;
};

}  // namespace

void RegisterGameCars() {
  VehicleInputBinding::Get().enabled = true;  // the keyboard and the gamepad drive the player's car
  VehicleKit& kit = VehicleKit::Get();
  if (kit.carCount() > 0) return;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    Log::Error("Vehicle kit: " + catalogue.error() + "; no cars are listed");
    return;
  }
  for (const std::string& warning : catalogue.value().warnings) Log::Warning("Car catalogue: " + warning);
  auto prices = TuningPriceList::LoadFromContent();
  if (!prices) Log::Error("Tuning: " + prices.error() + "; the cars have no tuning slots");
  auto sources = std::make_shared<const CarSources>(
      CarSources{std::move(catalogue).value(), prices ? std::optional<TuningPriceList>(std::move(prices).value()) : std::nullopt});
  // The list is known at once (names, indices); each model is built when the car is first shown.
  for (std::size_t index = 0; index < sources->catalogue.cars.size(); ++index) {
    kit.AddCarMadeOnFirstUse(sources->catalogue.cars[index].name, [sources, index] {
      const CarCatalogueEntry& entry = sources->catalogue.cars[index];
      return BuildCatalogueCarModel(entry, sources->prices ? &*sources->prices : nullptr, sources->catalogue.ClassOf(entry));
    });
  }
}

}  // namespace cc
