// Map: the player's car stands on a road of the city, drives off when the throttle key is held
// and stops pulling when it is let go; the city's navigation mesh finds a route across town.
#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_image.h"
#include "presentation/driving_hud.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "city/city_layout.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

bool DriveInTheMap(AutoplayDriver& d) {
  CarController* car = EnterMapWithSettledCar(d);  // the menu's play button leads into the city
  if (car == nullptr) return false;
  if (!d.Expect(car->canControl && car->engineRunning, "the player's car is under control with its engine running"))
    return false;
  const CityLayout city;
  d.Expect(city.OnRoad(car->transform().position()), "the player's car stands on a road");

  InputSystem& input = d.engine().System<InputSystem>();
  input.KeyDown(KeyCode::W);
  d.Seconds(2);
  const bool drove = d.Expect(car->speed() > 10, "holding W drives the car faster than 10 km/h");
  input.KeyUp(KeyCode::W);
  d.Frames(2);
  const bool released = d.Expect(car->throttleInput == 0, "letting W go takes the throttle off");
  if (!drove || !released) return false;

  NavMeshPath path;
  const int last = city.RoadsPerAxis() - 1;
  const bool found = NavMeshQueries::CalculatePath(car->transform().position(), city.Crossing(last, last), path);
  if (!d.Expect(found && path.status == NavMeshPathStatus::Complete && path.corners.size() >= 3,
                "a complete route with turns leads from the car to the far corner of the city"))
    return false;

  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
}

// The tank runs dry on the road: the car rolls to a stop with the throttle held and a notice
// says so; the fuel button fills it, the gauge reads full and the car drives again.
bool RunOutOfFuelAndRefill(AutoplayDriver& d) {
  CarController* car = EnterMapWithSettledCar(d);
  if (car == nullptr) return false;
  const DrivingHud* instruments = FindObjectOfType<DrivingHud>();
  GameObject* notice = instruments != nullptr ? instruments->emptyNotice.get() : nullptr;
  const Image* gauge = instruments != nullptr ? instruments->fuelGauge.get() : nullptr;
  if (!d.Expect(car->useFuelConsumption && notice != nullptr && !notice->activeSelf() && gauge != nullptr &&
                    gauge->fillAmount() > 0.99f,
                "the player's car burns fuel and the instruments show the tank"))
    return false;
  const Ref<CarController> driven(car);
  car->fuelTank = car->fuelTankCapacity * 0.004f;  // all but a cupful burnt on an earlier trip
  InputSystem& input = d.engine().System<InputSystem>();
  input.KeyDown(KeyCode::W);
  bool ok = d.RunUntil([&] { return driven && driven->outOfFuel(); }, 30, "driving on burns the last of the tank");
  ok = d.RunUntil([&] { return driven && driven->speed() < 1; }, 40, "a dry car rolls to a stop with the throttle held") && ok;
  const Text* noticeText = notice->GetComponentInChildren<Text>();
  ok = d.Expect(notice->activeInHierarchy() && noticeText != nullptr &&
                    noticeText->text == Localization::GetString("Map", "map.outOfFuel"),
                "a notice on screen says the tank is dry and names the fuel button") && ok;
  ok = d.Expect(gauge->fillAmount() == 0, "the fuel gauge reads empty") && ok;
  input.KeyUp(KeyCode::W);
  ok = d.PressButton("FuelButton") && ok;
  d.Frames(3);
  ok = d.Expect(driven && driven->fuelTank > driven->fuelTankCapacity * 0.99f && driven->engineRunning && !notice->activeSelf() &&
                    gauge->fillAmount() > 0.99f,
                "the fuel button fills the tank, starts the engine and takes the notice away") && ok;
  input.KeyDown(KeyCode::W);
  ok = d.RunUntil([&] { return driven && driven->speed() > 10; }, 5, "the filled car drives again") && ok;
  input.KeyUp(KeyCode::W);
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu) && ok;
}

}  // namespace

const AutoplayStep kDriveInTheMap{"drive the player's car in the map", DriveInTheMap};
const AutoplayStep kRunOutOfFuelAndRefill{"run the tank dry and fill it", RunOutOfFuelAndRefill};

}  // namespace cc
