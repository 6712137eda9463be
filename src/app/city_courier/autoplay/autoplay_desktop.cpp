// Desktop play on the map: holding W into the city's edge ends at the barrier, not in the sky;
// a car dropped below the world is back on a road after a moment, and R puts it there at once;
// the instruments show the speed, Esc pauses the game's time and resumes it, C steps the camera.
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "presentation/camera_view_cycler.h"
#include "presentation/car_recovery.h"
#include "presentation/pause_menu.h"
#include "city/city_edges.h"
#include "city/city_layout.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

void Tap(AutoplayDriver& d, KeyCode key) {
  InputSystem& input = d.engine().System<InputSystem>();
  input.KeyDown(key);
  d.Frames(1);
  input.KeyUp(key);
  d.Frames(1);
}

bool InsideTheCity(Vector3 at) {
  const CityBounds bounds = DrivableBounds(CityLayout{});
  return at.x > bounds.min - 1 && at.x < bounds.max + 1 && at.z > bounds.min - 1 && at.z < bounds.max + 1 && at.y > -1;
}

// Drops the car somewhere under the world, out of the city.
void Drop(CarController& car) {
  const Vector3 below = car.transform().position() + Vector3{0, -40, 0};
  if (Rigidbody* body = car.rigidbody()) body->Teleport(below, car.transform().rotation());
}

bool DriveToTheEdgeAndBack(AutoplayDriver& d) {
  CarController* car = EnterMapWithSettledCar(d);
  if (car == nullptr) return false;
  const CityLayout city;

  // Full throttle east along the middle road: the east barrier stops the car.
  InputSystem& input = d.engine().System<InputSystem>();
  input.KeyDown(KeyCode::W);
  d.Seconds(20);
  input.KeyUp(KeyCode::W);
  d.Seconds(2);
  if (!d.Expect(InsideTheCity(car->transform().position()),
                "after 20 s of full throttle towards the edge the car is still inside the city's barriers"))
    return false;

  const Text* speed = GameObject::Find("Speed") != nullptr ? GameObject::Find("Speed")->GetComponent<Text>() : nullptr;
  d.Expect(speed != nullptr && speed->text.ends_with(Translate("hud.speed", {""})), "the speedometer shows km/h");

  Drop(*car);
  d.Frames(2);
  if (!d.RunUntil([&] { return city.OnRoad(car->transform().position(), 0.5f) && car->transform().position().y > -1; },
                  5.0, "a car fallen below the world is back on a road"))
    return false;
  d.Expect(car->transform().up().y > 0.9f, "the recovered car stands upright");

  Drop(*car);
  d.Frames(2);
  Tap(d, KeyCode::R);
  d.Expect(city.OnRoad(car->transform().position(), 0.5f), "the reset key puts the car on a road at once");

  Tap(d, KeyCode::Escape);
  auto* pause = FindObjectOfType<PauseMenu>();
  const float clockBefore = Time::time();
  d.Seconds(1);
  if (!d.Expect(pause != nullptr && pause->paused() && Time::timeScale() == 0 && Time::time() == clockBefore,
                "Esc opens the pause panel and stops the game's time"))
    return false;
  if (!d.PressButton("ResumeButton")) return false;
  d.Frames(2);
  d.Expect(!pause->paused() && Time::timeScale() == 1 && Time::time() > clockBefore, "resume lets time run again");

  auto* views = FindObjectOfType<CameraViewCycler>();
  Tap(d, KeyCode::C);
  d.Expect(views != nullptr && views->view() == CameraView::FarChase, "C switches to the far chase view");
  Tap(d, KeyCode::C);
  d.Expect(views != nullptr && views->view() == CameraView::Bonnet, "C again switches to the bonnet view");

  Tap(d, KeyCode::Escape);
  if (!d.PressButton("PauseMenuButton")) return false;
  if (!d.WaitForScene(scene_names::kMainMenu, 10.0)) return false;
  return d.Expect(Time::timeScale() == 1, "the menu runs with time going");
}

// The garage on the desktop: a drag over the car turns the camera, the wheel zooms it, and a
// purchase answers on the screen.
bool GarageOnTheDesktop(AutoplayDriver& d) {
  if (!d.PressButton("GarageButton") || !d.WaitForScene(scene_names::kGarage, 10.0)) return false;
  d.Frames(3);
  auto* orbit = FindObjectOfType<ShowroomCamera>();
  if (!d.Expect(orbit != nullptr, "the garage camera orbits the car")) return false;
  const float yaw = orbit->orbitX;
  const float distance = orbit->distance;
  InputSystem& input = d.engine().System<InputSystem>();
  input.MouseButtonDown(0);
  for (int i = 0; i < 10; ++i) {
    input.AddMouseDelta({20, 0});
    d.Frames(1);
  }
  input.MouseButtonUp(0);
  input.AddScroll({0, 2});
  d.Frames(2);
  d.Expect(orbit->orbitX != yaw, "dragging over the garage turns the camera about the car");
  d.Expect(orbit->distance < distance, "the mouse wheel brings the camera nearer");

  if (!d.PressButton("Up")) return false;  // the first category's next variant
  d.Frames(1);
  if (!d.PressButton("Buy")) return false;
  d.Frames(1);
  const GameObject* message = GameObject::Find("PurchaseMessage");
  const Text* text = message != nullptr ? message->GetComponent<Text>() : nullptr;
  d.Expect(text != nullptr && (text->text == Translate("garage.tuningBought") ||
                               text->text == Translate("garage.tuningRefused")),
           "the purchase answers on the garage screen");
  return d.PressButton("Exit") && d.WaitForScene(scene_names::kMainMenu, 10.0);
}

// Last in the session, so the extra trips to the map and the garage leave the scene order the
// other steps count on as it was.

}  // namespace

const AutoplayStep kDriveToTheEdgeAndBack{"drive to the city's edge, fall and reset", DriveToTheEdgeAndBack};
const AutoplayStep kGarageOnTheDesktop{"garage camera and purchase answer", GarageOnTheDesktop};

}  // namespace cc
