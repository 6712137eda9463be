#pragma once
// The run-lived copy of which cars the player owns that the car spawner checks before placing a
// car (BeamngController::avaliableCars reads this). Absent until the progress manager's
// SaveCarInfo first fills it; it then keeps that copy until the next SaveCarInfo.

#include <optional>
#include <vector>

namespace cc {

class OwnedCarsCopy {
 public:
  static std::optional<std::vector<bool>>& avaliableCars();
};

}  // namespace cc
