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

// The kit's measurements for the car at `index`: from the entry's looks, or varied by index
// where the entry has none.
CarBlueprint CatalogueCarBlueprint(int index, const CarCatalogueEntry& entry);

// The whole model, standing at the origin and active; `prices` may be none (no tuning slots).
GameObject* BuildCatalogueCarModel(int index, const CarCatalogueEntry& entry, const TuningPriceList* prices);

// The tuning slots of a built car: one child object per variant under "Tuning", the stock one
// shown. Prices are the list's, scaled to the car's class.
CarTuningVisualController* AddTuningSlots(GameObject& car, const CarBlueprint& blueprint, const TuningPriceList& prices,
                                          std::int64_t carPrice, const std::string& carId);

}  // namespace cc
