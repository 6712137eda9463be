/*
 * Converts a car's look to compact JSON text and back, reporting text it can't accept as a failed
 * Result rather than a partly filled record.
 */
#include "multiplayer/vehicle_full_save_data.h"

#include "platform/base/json.h"

namespace cc {

std::string VehicleFullSaveData::ToJsonText() const {
  Json value = Json::object();
  value["loadoutJson"] = loadoutJson;
  value["plateDigits"] = plateDigits;
  return ToCompactJson(value);
}

Result<VehicleFullSaveData> VehicleFullSaveData::FromJsonText(std::string_view text) {
  auto parsed = ParseJson(text);
  if (!parsed) return Result<VehicleFullSaveData>::Fail(parsed.error());
  const Json& value = parsed.value();
  if (!value.is_object()) return Result<VehicleFullSaveData>::Fail("the car's look is not a JSON object");
  VehicleFullSaveData data;
  if (auto found = value.find("loadoutJson"); found != value.end() && found->is_string())
    data.loadoutJson = found->get<std::string>();
  if (auto found = value.find("plateDigits"); found != value.end() && found->is_array()) {
    for (const Json& digit : *found) {
      // One bad entry fails the whole look, whereas a missing array just leaves the digits empty.
      if (!digit.is_number_integer()) return Result<VehicleFullSaveData>::Fail("a plate digit is not a whole number");
      // Read at 64 bits so the range test comes before the narrowing: 2147483648 is refused
      // instead of wrapping to a negative digit.
      const auto v = digit.get<std::int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return Result<VehicleFullSaveData>::Fail("a plate digit is out of range");
      data.plateDigits.push_back(static_cast<std::int32_t>(v));
    }
  }
  return Result<VehicleFullSaveData>::Ok(std::move(data));
}

}  // namespace cc
