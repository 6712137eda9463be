#pragma once
// The run-lived copy of which cars the player owns, as the spawn manager checks it before placing
// a car. Filled and refreshed only by the progress manager's SaveCarInfo, so a purchase made after
// the last copy is not seen here until the copy is taken again.

#include <optional>
#include <vector>

namespace cc {

class BeamngController {
 public:
  // Absent until the first SaveCarInfo of the run.
  static std::optional<std::vector<bool>>& avaliableCars();
  // Whether the copy says the car at `index` is owned; a copy never filled or without an entry
  // for the index answers not owned.
  static bool IsOwned(int index);
};

}  // namespace cc
