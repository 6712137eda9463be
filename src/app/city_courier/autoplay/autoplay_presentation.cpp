// Map presentation: the billboard ahead turns to its next advertisement and order, far pieces of
// the city are switched off while near ones stay, and the view switch cycles through the fly
// camera and the touch free camera (the car stands meanwhile) back to the chase camera.
#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "presentation/free_camera_mode.h"
#include "presentation/global_distance_culling.h"
#include "presentation/rotating_billboard_script.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Three checks share one visit to the map and run in a fixed order; the first failure skips the
// rest, but the way back to the menu is still taken. They find their objects in the loaded scene
// and compare visible results, such as label text, enabled renderers and the main camera's name,
// with what the components report. The camera check ends on the car's view, so the map is left as
// it was entered.
bool BillboardsTurn(AutoplayDriver& d) {
  GameObject* labelObject = GameObject::Find("BillboardOrderLabel");
  Text* label = labelObject != nullptr ? labelObject->GetComponent<Text>() : nullptr;
  if (!d.Expect(label != nullptr && label->text == "All at once", "the billboard ahead shows its first turning order"))
    return false;
  return d.RunUntil([label] { return label->text == "Left to right"; }, 12, "the billboard turns and takes its next order");
}

bool FarPiecesAreCulled(AutoplayDriver& d) {
  auto* culling = FindObjectOfType<GlobalDistanceCulling>();
  if (!d.Expect(culling != nullptr && culling->renderers.size() > 500, "the city's pieces are managed by distance"))
    return false;
  // off counts disabled pieces at any distance, nearOn those enabled within maxDistance of the
  // player. With everything drawn off stays 0, with everything hidden nearOn stays 0, so either
  // extreme fails.
  int off = 0;
  int nearOn = 0;
  const Vector3 from = culling->player->transform().position();
  for (const Ref<Renderer>& renderer : culling->renderers) {
    if (!renderer->enabled()) ++off;
    if (renderer->enabled() && Vector3::Distance(from, renderer->transform().position()) < culling->maxDistance) ++nearOn;
  }
  return d.Expect(off > 100 && nearOn > 100, "far pieces are switched off and near ones drawn");
}

bool FreeCamerasTakeOver(AutoplayDriver& d) {
  auto* mode = FindObjectOfType<FreeCameraMode>();
  if (!d.Expect(mode != nullptr && PlayerCar() != nullptr, "the map has its view switch and the player's car")) return false;
  // Rows follow the order in which the button cycles; every press must land on the next row, and
  // the last one returns to the car.
  const struct {
    FreeCameraMode::View view;
    const char* camera;
  } steps[] = {{FreeCameraMode::View::Fly, "FlyCamera"},
               {FreeCameraMode::View::Touch, "FreeCamera"},
               {FreeCameraMode::View::Car, "Main Camera"}};
  for (const auto& step : steps) {
    if (!d.PressButton("FreeCameraButton")) return false;
    d.Frames(3);
    Camera* main = Camera::main();
    // The mode's own state isn't enough: the camera really in use must carry the expected name as
    // well.
    const bool looking = main != nullptr && main->gameObject().name() == step.camera;
    // For Fly and Touch carHeld is true, so canControl must be false; for Car it is the reverse.
    const bool carHeld = step.view != FreeCameraMode::View::Car;
    if (!d.Expect(mode->view() == step.view && looking, std::string("the view switch shows through ") + step.camera) ||
        !d.Expect(PlayerCar()->canControl == !carHeld, carHeld ? "the car stands while a free camera flies"
                                                               : "the car takes the keys again"))
      return false;
  }
  return true;
}

bool MapPresentation(AutoplayDriver& d) {
  if (!EnterMapFromMenu(d)) return false;
  d.Frames(10);
  const bool ok = BillboardsTurn(d) && FarPiecesAreCulled(d) && FreeCamerasTakeOver(d);
  // The exit is evaluated before ok, so a failed check still brings the session back to the menu.
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu) && ok;
}

}  // namespace

const AutoplayStep kMapPresentation{"billboards, distance culling and free cameras in the map", MapPresentation};

}  // namespace cc
