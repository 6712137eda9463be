// Police car: a police car won for the garage is driven on the map, its light bar button runs
// the flashing pattern and a siren button sounds the siren; the previous car is chosen again after.
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "cars/car_showroom.h"
#include "multiplayer/customizable_police_siren.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "multiplayer/police_equipment.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Stores the police car's catalogue index as the selected car, enters the map and tests the light
// bar and siren on the vehicle the registry reports as active. The checks chain through one flag,
// so after a failure the later ones are skipped, yet control still reaches the lines that restore
// the previous selection and leave the map. The selection key in the preferences is the state to
// keep intact here.
int PoliceCarIndex() {
  const auto& cars = VehicleKit::Get().cars();
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (const GameObject* model = cars[i].model(); model != nullptr && IsPoliceCar(*model)) return static_cast<int>(i);
  return -1;
}

// Reads the colour set on each lamp's own property block, and one lamp above 0.5 in red or blue is
// enough. Green is ignored, and exactly 0.5 counts as dark.
bool AnyLampLit(const CustomizablePoliceSiren& siren) {
  for (const Ref<Renderer>& lamp : siren.sirenParts) {
    MaterialPropertyBlock block;
    lamp->GetPropertyBlock(block, siren.materialIndex);
    if (block.GetColor(siren.emissionProperty).r > 0.5f || block.GetColor(siren.emissionProperty).b > 0.5f) return true;
  }
  return false;
}

bool DriveThePoliceCar(AutoplayDriver& d) {
  const int police = PoliceCarIndex();
  Manager* manager = Manager::Instance();
  if (!d.Expect(police >= 0 && manager != nullptr, "the catalogue has a police car and the menu its progress manager"))
    return false;
  // Read before the key is overwritten; 0 stands in when no car was ever chosen.
  const int previous = PlayerPrefs::GetInt(CarShowroom::kSelectedCarKey, 0);
  manager->UnlockCar(police);  // as a daily reward would
  PlayerPrefs::SetInt(CarShowroom::kSelectedCarKey, police);
  if (!EnterMapFromMenu(d)) return false;
  bool ok = d.RunUntil(
      [] {
        VehicleRegistry* registry = VehicleRegistry::Instance();
        return registry != nullptr && registry->activePlayerVehicle;
      },
      5, "the police car is placed on the map");
  // The wait succeeded only if registry and vehicle exist, so ok guards this dereference. A null
  // car leaves siren null, which stops the chain before it is used.
  CarController* car = ok ? VehicleRegistry::Instance()->activePlayerVehicle.get() : nullptr;
  auto* siren = car != nullptr ? car->GetComponent<CustomizablePoliceSiren>() : nullptr;
  ok = ok && d.Expect(siren != nullptr, "the police car carries its light bar");
  ok = ok && d.RunUntil([] { return GameObject::Find("SirenButton") != nullptr; }, 2, "the police buttons show");
  ok = ok && d.Expect(!AnyLampLit(*siren), "the light bar starts dark");
  ok = ok && d.PressButton("SirenButton");
  // Polled rather than read once, because a flashing pattern has dark moments.
  ok = ok && d.RunUntil([siren] { return AnyLampLit(*siren); }, 1, "the light bar flashes after its button");
  if (ok) {
    int played = 0;
    for (AudioSource* source : car->gameObject().GetComponents<AudioSource>()) played += source->playCount();
    ok = d.PressButton("SirenSound1");
    d.Frames(2);
    int after = 0;
    for (AudioSource* source : car->gameObject().GetComponents<AudioSource>()) after += source->playCount();
    // Counts are summed over the car's audio sources, so it doesn't matter which one plays. A sum
    // of 3 must become exactly 4; a double start fails too.
    ok = ok && d.Expect(after == played + 1, "the first siren sounds");
  }
  PlayerPrefs::SetInt(CarShowroom::kSelectedCarKey, previous);
  // Leaving the map comes before ok in the chain, so an earlier failure doesn't keep the session
  // there.
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu) && ok;
}

}  // namespace

const AutoplayStep kDriveThePoliceCar{"drive a police car with its light bar and siren", DriveThePoliceCar};

}  // namespace cc
