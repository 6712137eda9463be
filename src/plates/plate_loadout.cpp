/*
 * Moves a plate's state between three live controllers, a plain record and JSON text. Capture
 * fills the record from the controllers, ToJsonText writes it out, FromJsonText reads it back and
 * ApplyTo hands it to another car's controllers. Incoming data may be partial, so reading
 * tolerates bad members and applying checks sizes and the region index before use.
 */
#include "plates/plate_loadout.h"

#include <algorithm>
#include <utility>

#include "platform/base/json_record.h"

#include "plates/regional_plate_controller.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"

namespace cc {

PlateLoadout PlateLoadout::Capture(const UzbDigit& digits, const UZBBukva& letters,
                                   const RegionalPlateController& region) {
  PlateLoadout loadout;
  loadout.digits = digits.GetDigits();
  loadout.letters = letters.GetDigits();
  loadout.regionalIndex = region.currentRegionalIndex;
  // One vector per cell becomes three parallel arrays: entry i of each belongs to cell i, and
  // ApplyTo joins them again by that index.
  for (const Vector3 at : digits.GetPositions()) {
    loadout.digitPosX.push_back(at.x);
    loadout.digitPosY.push_back(at.y);
    loadout.digitPosZ.push_back(at.z);
  }
  const Vector3 letter = letters.GetLetterPos();
  loadout.letterPosX = letter.x;
  loadout.letterPosY = letter.y;
  loadout.letterPosZ = letter.z;
  return loadout;
}

void PlateLoadout::ApplyTo(UzbDigit* digitController, UZBBukva* letterController,
                           RegionalPlateController* region) const {
  // Positions travel with the values: when the digits are absent, the position arrays are ignored
  // too.
  if (digitController != nullptr && digits) {
    // Only the cells all three coordinate arrays reach get a position.
    const std::size_t count = std::min({digitPosX.size(), digitPosY.size(), digitPosZ.size()});
    // Arrays of 3, 3 and 2 coordinates give two positions, so no index runs past the shortest.
    std::vector<Vector3> positions;
    positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) positions.push_back({digitPosX[i], digitPosY[i], digitPosZ[i]});
    digitController->Restore(*digits, positions);
  }
  if (letterController != nullptr && letters) letterController->Restore(*letters, letterPosX, letterPosY, letterPosZ);
  if (region != nullptr && regionalIndex >= 0 &&
      static_cast<std::size_t>(regionalIndex) < region->regionalCodes.size()) {
    region->currentRegionalIndex = regionalIndex;
    region->UpdateRegionalDisplay();
  }
}

Json ToJson(const PlateLoadout& loadout) { return RecordJson(loadout); }

// A value that is no object leaves `out` untouched. Otherwise `out` is replaced as a whole, even
// when the result is false because some member did not read.
bool ReadValue(const Json& value, PlateLoadout& out) {
  if (!value.is_object()) return false;
  PlateLoadout read;
  const bool clean = ReadRecordMembers(value, read);
  out = std::move(read);
  return clean;
}

std::string PlateLoadout::ToJsonText() const { return ToCompactJson(ToJson(*this)); }

Result<PlateLoadout> PlateLoadout::FromJsonText(std::string_view text) {
  auto parsed = ParseJson(text);
  if (!parsed) return Result<PlateLoadout>::Fail(parsed.error());
  if (!parsed.value().is_object()) return Result<PlateLoadout>::Fail("a plate loadout is a JSON object");
  PlateLoadout loadout;
  (void)ReadValue(parsed.value(), loadout);  // bad members keep their defaults
  return Result<PlateLoadout>::Ok(std::move(loadout));
}

}  // namespace cc
