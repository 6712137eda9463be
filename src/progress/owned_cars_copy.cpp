/*
 * Returns a mutable reference, so whoever fills the copy and whoever reads it share one optional.
 */
#include "progress/owned_cars_copy.h"

#include "platform/core/run_static.h"

namespace cc {

std::optional<std::vector<bool>>& OwnedCarsCopy::avaliableCars() {
  static RunStatic<std::optional<std::vector<bool>>> copy;
  return copy.Get();
}

}  // namespace cc
