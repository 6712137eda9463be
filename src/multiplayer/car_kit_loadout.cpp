/*
 * Copies the variant indices of four kinds of car part into a record, puts them onto another car,
 * and converts the record to and from JSON. All four operations walk the parts through EachPart,
 * so a part added there is captured, applied, written and read alike.
 */
#include "multiplayer/car_kit_loadout.h"

#include "platform/base/json.h"
#include "plates/step_variant.h"

namespace cc {
namespace {

// Each part, its member name and where it sits in the record, listed once.
template <class F>
void EachPart(F&& f, CarKitLoadout& loadout) {
  // The part type appears in no argument and cannot be deduced, so the call operator is named with
  // its type spelled out.
  f.template operator()<OblisovkaTuning>("bodyKit", loadout.bodyKit);
  f.template operator()<BackLightScript>("rearLights", loadout.rearLights);
  f.template operator()<frontLightsScripts>("frontLights", loadout.frontLights);
  f.template operator()<SetActiveNomer>("plateHolder", loadout.plateHolder);
}

}  // namespace

CarKitLoadout CarKitLoadout::Capture(const GameObject& car) {
  CarKitLoadout loadout;
  EachPart([&car]<class Part>(const char*, std::int32_t& index) {
    if (const Part* part = car.GetComponentInChildren<Part>(true)) index = part->GetCurrentIndex();
  }, loadout);
  return loadout;
}

void CarKitLoadout::ApplyTo(GameObject& car) const {
  // EachPart hands out mutable references, so a const method passes it a copy.
  CarKitLoadout copy = *this;
  EachPart([&car]<class Part>(const char*, std::int32_t& index) {
    if (index < 0) return;
    for (Part* part : car.GetComponentsInChildren<Part>(true)) part->SetOblisovka(index);
  }, copy);
}

std::string CarKitLoadout::ToJsonText() const {
  Json object = Json::object();
  CarKitLoadout copy = *this;
  EachPart([&object]<class Part>(const char* name, std::int32_t& index) { object[name] = index; }, copy);
  return ToCompactJson(object);
}

Result<CarKitLoadout> CarKitLoadout::FromJsonText(std::string_view text) {
  Result<Json> parsed = ParseJson(text);
  if (!parsed) return Result<CarKitLoadout>::Fail(parsed.error());
  if (!parsed.value().is_object()) return Result<CarKitLoadout>::Fail("the parts are no JSON object");
  CarKitLoadout loadout;
  EachPart([&parsed]<class Part>(const char* name, std::int32_t& index) {
    // A negative or unreadable index leaves the default: bodyKit 2 with rearLights -5 gives 2 and
    // -1.
    std::int32_t read = -1;
    if (ReadMember(parsed.value(), name, read) && read >= 0) index = read;
  }, loadout);
  return Result<CarKitLoadout>::Ok(loadout);
}

}  // namespace cc
