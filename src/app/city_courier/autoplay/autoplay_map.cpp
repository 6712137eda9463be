// Map: the player's car stands on a road of the city, drives off when the throttle key is held
// and stops pulling when it is let go; the city's navigation mesh finds a route across town.
#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/vehicle/vehicle_kit.h"
#include "city/city_layout.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

bool DriveInTheMap(AutoplayDriver& d) {
  if (!EnterMapFromMenu(d)) return false;  // the menu's play button leads into the city
  if (!d.RunUntil([] { return SceneManager::ActiveSceneName() == scene_names::kMap && PlayerCar() != nullptr; }, 5.0,
                  "the map loads with the player's car"))
    return false;
  d.Frames(30);  // the car settles on its wheels
  CarController* car = PlayerCar();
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

}  // namespace

const AutoplayStep kDriveInTheMap{"drive the player's car in the map", DriveInTheMap};

}  // namespace cc
