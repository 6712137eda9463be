#pragma once
// The car model of every catalogue car, built in one place: the vehicle kit's car from the
// entry's body style, size and paint, with a glasshouse and roof, and its tuning slots (front and
// rear lights, bumper, spoiler, ...) whose variants are visible parts priced from the tuning price
// list. The garage, the map and the showroom all show copies of these models.

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_catalogue.h"

namespace cc {

class CarTuningVisualController;
struct TuningPriceList;

// The kit's measurements for the car: from the entry's looks, or varied by the car's name where
// the entry has none.
CarBlueprint CatalogueCarBlueprint(const CarCatalogueEntry& entry);

// The whole model, standing at the origin and active; `prices` may be none (no tuning slots).
// A car of a class drives as its class says and burns fuel from its class's tank; without one
// it keeps the kit's own engine and no fuel use.
GameObject* BuildCatalogueCarModel(const CarCatalogueEntry& entry, const TuningPriceList* prices,
                                   const CarClass* carClass = nullptr);

// The tuning slots of a built car: one child object per variant under "Tuning", the stock one
// shown. Prices are the list's, scaled to the car's class.
CarTuningVisualController* AddTuningSlots(GameObject& car, const CarBlueprint& blueprint, const TuningPriceList& prices,
                                          std::int64_t carPrice, const std::string& carId);

}  // namespace cc
