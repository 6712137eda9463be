#pragma once
// One plate's whole state as other players receive it: digit and letter values, the region
// index and the cell positions, as one JSON object of nine members. Capturing reads the three
// controllers; applying puts what fits back into a car's controllers, in memory only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/result.h"

namespace cc {

class UzbDigit;
class UZBBukva;
class RegionalPlateController;

struct PlateLoadout {
  std::optional<std::vector<std::int32_t>> digits;
  std::optional<std::vector<std::int32_t>> letters;
  std::int32_t regionalIndex = 0;
  std::vector<float> digitPosX;
  std::vector<float> digitPosY;
  std::vector<float> digitPosZ;
  float letterPosX = 0;
  float letterPosY = 0;
  float letterPosZ = 0;

  // The nine members as stored, in their order: `visit("name", field)`.
  template <class Self, class Visit>
  static void Members(Self& plate, Visit&& visit) {
    visit("digits", plate.digits);
    visit("letters", plate.letters);
    visit("regionalIndex", plate.regionalIndex);
    visit("digitPosX", plate.digitPosX);
    visit("digitPosY", plate.digitPosY);
    visit("digitPosZ", plate.digitPosZ);
    visit("letterPosX", plate.letterPosX);
    visit("letterPosY", plate.letterPosY);
    visit("letterPosZ", plate.letterPosZ);
  }

  static PlateLoadout Capture(const UzbDigit& digits, const UZBBukva& letters, const RegionalPlateController& region);
  // Each step only for a controller that is given. Cells the arrays do not reach, and a region
  // index that names no code, keep what the car loaded.
  void ApplyTo(UzbDigit* digitController, UZBBukva* letterController, RegionalPlateController* region) const;

  std::string ToJsonText() const;
  // Text that is no JSON object is an error; members that are absent or of the wrong type keep
  // their defaults (absent digits and letters are then not applied).
  [[nodiscard]] static Result<PlateLoadout> FromJsonText(std::string_view text);
};

Json ToJson(const PlateLoadout& loadout);
bool ReadValue(const Json& value, PlateLoadout& out);

}  // namespace cc
