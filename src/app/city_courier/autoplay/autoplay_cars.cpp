// Cars: the player buys a car in the showroom with the money earned so far, chooses it and finds
// it placed on the map; the map's spawn controls place another owned car, switch control to it
// and remove one; later the car tuned in the garage is the car driven on the map.
#include <algorithm>
#include <cstdint>
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "cars/car_showroom.h"
#include "cars/car_spawn_picker.h"
#include "garage/car_tuning_visual_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// The index must lie within the catalogue, as nothing here checks it. Callers add "(Clone)" to
// compare with the name of a spawned car.
std::string ModelName(int index) { return VehicleKit::Get().cars()[static_cast<std::size_t>(index)].model()->name(); }

// Without a registry the count is 0, so a caller's check fails instead of dereferencing null.
int PlacedCars() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? static_cast<int>(registry->allVehicles().size()) : 0;
}

// The first car the player does not own yet and can pay for, or -1.
int AffordableNewCar(const Datas& record) {
  // The shorter of the two lists sets the limit, and a price equal to the money left still counts
  // as payable.
  for (std::size_t i = 0; i < record.availableCars->size() && i < record.priceList->size(); ++i)
    if (!(*record.availableCars)[i] && (*record.priceList)[i] <= record.moneyFinance) return static_cast<int>(i);
  return -1;
}

// Hands the chosen catalogue index back through `bought`, which is a valid index whenever this
// returns true. A false return means the step cannot go on; checks whose answer is ignored still
// fail the step in RunAutoplay.
bool BuyAndChooseInTheShowroom(AutoplayDriver& d, int& bought) {
  if (!d.PressButton("ShowroomButton") || !d.WaitForScene(scene_names::kShowroom, 10.0)) return false;
  d.Frames(3);
  auto* showroom = FindObjectOfType<CarShowroom>();
  if (!d.Expect(showroom != nullptr && showroom->_spawnedVehicles.size() == 43u,
                "the showroom stands all 43 catalogue cars"))
    return false;
  Datas& record = *Manager::Instance()->myData;
  bought = AffordableNewCar(record);
  if (bought < 0) {  // a data folder from earlier sessions may own them all: choose one instead
    // Index 1 differs from car 0, which ShowroomToMap places next, so the two cars can be told
    // apart by model name.
    bought = 1;
  } else {
    // Money and price are copied before the press, since buying changes the record: with 500 and a
    // price of 300, the check below expects 200.
    const std::int64_t money = record.moneyFinance;
    const std::int64_t price = (*record.priceList)[static_cast<std::size_t>(bought)];
    // Each press also runs a frame, so the index can change before it is tested again. The loop
    // ends at the wanted car or at a press that fails.
    while (showroom->selectedIndex != bought)
      if (!d.PressButton("NextCarButton")) return false;
    d.Expect(PlayerCar() != nullptr && PlayerCar()->gameObject().name() == ModelName(bought) + "(Clone)",
             "the showroom shows the car stepped to");
    if (!d.PressButton("BuyButton")) return false;
    d.Expect(Manager::Instance()->myData->moneyFinance == money - price, "buying takes the car's price");
    d.Expect((*Manager::Instance()->myData->availableCars)[static_cast<std::size_t>(bought)], "the bought car is owned");
  }
  // Needed when nothing was bought, as that path has not stepped to its car yet.
  while (showroom->selectedIndex != bought)
    if (!d.PressButton("NextCarButton")) return false;
  if (!d.PressButton("SelectButton")) return false;
  // The default of -1 can never equal `bought` here, so a missing key fails the check.
  d.Expect(PlayerPrefs::GetInt(CarShowroom::kSelectedCarKey, -1) == bought, "the chosen car is stored");
  return d.PressButton("ShowroomMapButton");
}

// Carries one car through two scenes: the index picked in the showroom decides which model must
// stand on the map and where the picker must start.
bool ShowroomToMap(AutoplayDriver& d) {
  int bought = -1;
  if (!BuyAndChooseInTheShowroom(d, bought)) return false;
  // Waiting for the scene alone would not be enough, because the car is dereferenced just below.
  if (!d.RunUntil([] { return SceneManager::ActiveSceneName() == scene_names::kMap && PlayerCar() != nullptr; }, 5.0,
                  "the map loads with the chosen car"))
    return false;
  d.Frames(10);
  // Kept as a pointer so that later checks compare the car itself, not just its name.
  CarController* chosen = PlayerCar();
  if (!d.Expect(chosen->gameObject().name() == ModelName(bought) + "(Clone)", "the map places the car chosen in the showroom"))
    return false;

  // Place car 0 (owned from the start) ahead, drive it, switch back and remove it.
  auto* picker = FindObjectOfType<CarSpawnPicker>();
  if (!d.Expect(picker != nullptr, "the map's HUD has the car picker")) return false;
  const GameObject* pickName = GameObject::Find("CarPickName");
  d.Expect(picker->pickedIndex == bought && pickName != nullptr &&
               pickName->GetComponent<Text>()->text == VehicleKit::Get().cars()[static_cast<std::size_t>(bought)].displayName,
           "the car panel starts at the car chosen in the showroom and names it");
  while (picker->pickedIndex != 0)
    if (!d.PressButton("CarPickNext")) return false;
  if (!d.PressButton("SpawnCarButton")) return false;
  d.Frames(10);
  CarController* second = PlayerCar();
  // The count shows that the first car was not replaced, the pointer that control moved, and the
  // name that the right model came.
  d.Expect(PlacedCars() == 2 && second != chosen && second->gameObject().name() == ModelName(0) + "(Clone)",
           "the placed car takes over and the chosen one stays");
  d.Expect(!chosen->canControl && second->canControl, "only the new car follows the keys");
  if (!d.PressButton("ChangeCarButton")) return false;
  d.Expect(PlayerCar() == chosen, "switching hands control back to the chosen car");
  // Control is back with the chosen car at this point, so one more switch is needed first;
  // otherwise the delete button would act on the chosen car. `second` must not be used after this.
  if (!d.PressButton("ChangeCarButton") || !d.PressButton("DeleteCarButton")) return false;
  d.Frames(2);
  d.Expect(PlacedCars() == 1 && PlayerCar() == chosen, "removing the car driven leaves the chosen car under control");

  // A car not bought is refused with the panel.
  const Datas& record = *Manager::Instance()->myData;
  // Looks for the first car still marked as not owned. When the player owns them all, the refusal
  // cannot be tried and this part is skipped.
  const auto unowned = std::find(record.availableCars->begin(), record.availableCars->end(), false);
  if (unowned != record.availableCars->end()) {
    const int index = static_cast<int>(unowned - record.availableCars->begin());
    while (picker->pickedIndex != index)
      if (!d.PressButton("CarPickNext")) return false;
    if (!d.PressButton("SpawnCarButton")) return false;
    GameObject* panel = GameObject::Find("CarNotOwnedPanel");
    d.Expect(panel != nullptr && PlacedCars() == 1, "a car not bought is not placed and the panel says so");
    // An open panel could take the click meant for the menu button below, since a press goes to
    // whatever lies on top.
    if (panel != nullptr && !d.PressButton("CarNotOwnedClose")) return false;
  }
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
}

// Depends on an earlier step having fitted a part in the garage to the very car that is now
// driven; without one the step fails.
bool DriveTheTunedCar(AutoplayDriver& d) {
  CarController* car = EnterMapWithSettledCar(d);
  if (car == nullptr) return false;
  auto* tuning = car->GetComponent<CarTuningVisualController>();
  if (!d.Expect(tuning != nullptr, "the map's car carries its tuning slots")) return false;
  const Datas& record = *Manager::Instance()->myData;
  // Takes the first installed part whose car id matches, so a single slot is compared even if
  // several parts are fitted.
  const auto fitted = std::find_if(record.installedTuningParts->begin(), record.installedTuningParts->end(),
                                   [&](const TuningInstalledPart& part) { return part.carId == tuning->CarId(); });
  if (!d.Expect(fitted != record.installedTuningParts->end(), "the garage fitted a part on the car driven")) return false;
  d.Expect(tuning->GetCurrentIndex(fitted->slotId) == fitted->variantIndex, "the map's car shows the part fitted in the garage");

  InputSystem& input = d.engine().System<InputSystem>();
  // The key stays down for 2 s, or 60 frames. No return stands between press and release, so a
  // failed speed check cannot leave it held for later steps.
  input.KeyDown(KeyCode::W);
  d.Seconds(2);
  // The speed is in km/h, the unit in which the courier bot reads the same call.
  d.Expect(car->speed() > 10, "the tuned car drives off");
  input.KeyUp(KeyCode::W);
  d.Frames(2);
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
}

}  // namespace

// The order of these definitions does not set when the steps run; AutoplaySession does.
const AutoplayStep kShowroomToMap{"buy and choose a car in the showroom, place cars on the map", ShowroomToMap};
const AutoplayStep kDriveTheTunedCar{"drive the car tuned in the garage", DriveTheTunedCar};

}  // namespace cc
