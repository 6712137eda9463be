#pragma once
// A car's look as handed over in a networked car's creation data: the vehicle kit's
// customisation record as JSON text and the plate's digit values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace cc {

struct VehicleFullSaveData {
  std::string loadoutJson;
  std::vector<std::int32_t> plateDigits;

  std::string ToJsonText() const;
  // A text that is no JSON object is an error; members missing or of the wrong type stay empty.
  [[nodiscard]] static Result<VehicleFullSaveData> FromJsonText(std::string_view text);
};

}  // namespace cc
