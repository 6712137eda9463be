/*
 * Forwards to the list held in OwnedCarsCopy, so a change through the returned reference alters
 * what IsOwned answers next.
 */
#include "cars/beamng_controller.h"

#include "progress/owned_cars_copy.h"

namespace cc {

std::optional<std::vector<bool>>& BeamngController::avaliableCars() { return OwnedCarsCopy::avaliableCars(); }

bool BeamngController::IsOwned(int index) {
  const auto& copy = avaliableCars();
  return copy && index >= 0 && static_cast<std::size_t>(index) < copy->size() && (*copy)[static_cast<std::size_t>(index)];
}

}  // namespace cc
