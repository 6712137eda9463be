/*
 * Builds the driving screen on two canvases: one for the instruments, minimap and frame counter,
 * and one sorted above it for the pause panel. Each builder makes its rectangles and texts first
 * and then hands them to a component, which holds pointers to them from then on. The minimap turns
 * the city's measures into shares of its own area, so its roads follow the layout without fixed
 * pixel positions. The entry point at the end also sets up the city's edges, the car recovery and
 * the camera key.
 */
#include "scenes/map/map_hud_building.h"

#include <string>

#include "platform/ui/ui.h"
#include "presentation/camera_view_cycler.h"
#include "presentation/car_recovery.h"
#include "presentation/driving_hud.h"
#include "presentation/frame_counter_view.h"
#include "presentation/minimap.h"
#include "presentation/pause_menu.h"
#include "city/city_edges.h"
#include "courier/minimap_courier_target.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

constexpr float kEdge = 16;         // gap between a panel and the window's edge
constexpr float kMinimapSize = 200;
constexpr float kMinimapBottom = 44;  // above the culling note in the bottom left corner

// Fills the part of the parent between the two anchors exactly.
void Stretch(GameObject& object, Vector2 min, Vector2 max) {
  // With the size delta at zero the anchors alone set the rectangle, so it keeps its share of the
  // parent at whatever size the parent has.
  auto* rect = object.AddComponent<RectTransform>();
  rect->SetStretch(min, max);
  rect->sizeDelta = {};
}

// A plain backdrop that takes no pointer hits, so it does not get in the way of clicks and drags
// meant for other elements.
Image* Panel(GameObject& parent, std::string name, Color colour) {
  auto* image = Child(parent, std::move(name))->AddComponent<Image>();
  image->color = colour;
  image->raycastTarget = false;
  return image;
}

// The text starts empty: either the component that receives it fills it in, or the caller
// localizes it, as the pause title does.
Text* HudText(GameObject& parent, std::string name, int size, TextAnchor alignment) {
  Text* text = AddText(parent, std::move(name), "", size);
  text->color = Color::White();
  text->alignment = alignment;
  return text;
}

// Bottom right: speed large, gear and fuel beside it.
void BuildInstruments(GameObject& canvas) {
  Image* back = Panel(canvas, "Instruments", {0, 0, 0, 0.55f});
  Pin(back->gameObject(), {1, 0}, {1, 0}, {-kEdge, kEdge}, {260, 96});
  auto* hud = back->gameObject().AddComponent<DrivingHud>();
  // Inside the 260 wide panel the speed spans 12 to 182 and the gear 190 to 250. In height the
  // fuel ends at 40 and the speed begins at 42, so larger boxes would overlap.
  hud->speedText = HudText(back->gameObject(), "Speed", 36, TextAnchor::MiddleLeft);
  Pin(hud->speedText->gameObject(), {0, 1}, {0, 1}, {12, -6}, {170, 48});
  hud->gearText = HudText(back->gameObject(), "Gear", 36, TextAnchor::MiddleCenter);
  Pin(hud->gearText->gameObject(), {1, 1}, {1, 1}, {-10, -6}, {60, 48});
  hud->fuelText = HudText(back->gameObject(), "Fuel", 20, TextAnchor::MiddleLeft);
  Pin(hud->fuelText->gameObject(), {0, 0}, {0, 0}, {12, 6}, {236, 34});
}

// Top left, over everything else: off unless the frame counter setting is on.
void BuildFrameCounter(GameObject& canvas) {
  Text* text = HudText(canvas, "FrameCounter", 14, TextAnchor::UpperLeft);
  Pin(text->gameObject(), {0, 1}, {0, 1}, {kEdge, -4}, {760, 22});
  // The view sits on the canvas and not on its label, so switching the label's object off would
  // not switch off the view as well.
  canvas.AddComponent<FrameCounterView>()->label = text;
}

// Bottom left, under the car controls (the right side holds the courier's panels): the roads
// as thin strips, the car as a dot.
void BuildMinimap(GameObject& canvas, const CityLayout& city) {
  Image* frame = Panel(canvas, "Minimap", {0.1f, 0.12f, 0.1f, 0.7f});
  RectTransform* area = Pin(frame->gameObject(), {0, 0}, {0, 0}, {kEdge, kMinimapBottom}, {kMinimapSize, kMinimapSize});
  auto* map = frame->gameObject().AddComponent<Minimap>();
  map->mapArea = area;
  frame->gameObject().AddComponent<MinimapCourierTarget>()->minimap = map;
  // One pair of bounds serves both axes, so the map shows a square area and a world length has the
  // same scale along x and z.
  const CityBounds bounds = DrivableBounds(city);
  map->worldMin = {bounds.min, bounds.min};
  map->worldMax = {bounds.max, bounds.max};
  const float span = bounds.max - bounds.min;
  const float width = city.roadWidth / span;  // share of the map a road takes
  const int roads = city.RoadsPerAxis();
  for (int i = 0; i < roads; ++i) {
    // Crossings lie at multiples of the block pitch from the world's origin, and this turns one
    // into a share of the map. For example, with bounds from -10 to 190 the span is 200, a road at
    // 90 lands on 0.5, and a 10 m wide road (share 0.05) fills 0.475 to 0.525.
    const float at = (static_cast<float>(i) * city.blockPitch - bounds.min) / span;
    Image* alongZ = Panel(frame->gameObject(), "MapRoadZ_" + std::to_string(i), {0.75f, 0.75f, 0.72f, 1});
    Stretch(alongZ->gameObject(), {at - width / 2, 0}, {at + width / 2, 1});
    Image* alongX = Panel(frame->gameObject(), "MapRoadX_" + std::to_string(i), {0.75f, 0.75f, 0.72f, 1});
    Stretch(alongX->gameObject(), {0, at - width / 2}, {1, at + width / 2});
  }
  Image* target = Panel(frame->gameObject(), "MapTarget", {1, 0.8f, 0.1f, 1});
  // Both markers begin in the middle of the map; the minimap keeps their rectangles, not their
  // images, since it is their place that changes.
  map->targetMarker = Pin(target->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {12, 12});
  Image* car = Panel(frame->gameObject(), "MapCar", {0.95f, 0.15f, 0.15f, 1});
  map->carMarker = Pin(car->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
}

// Centre: hidden until Esc; drawn over everything else of the map.
void BuildPausePanel() {
  GameObject* canvasObject = GameObject::Create("PauseCanvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->scaleWithScreenSize = true;
  canvas->sortingOrder = 100;
  // The menu component sits on the canvas and is given the panel separately, so it stays active
  // while the panel is hidden and can still bring it back.
  auto* pause = canvasObject->AddComponent<PauseMenu>();
  pause->menuScene = scene_names::kMainMenu;
  Image* panel = Panel(*canvasObject, "PausePanel", {0.08f, 0.09f, 0.12f, 0.85f});
  Pin(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {320, 280});
  pause->panel = &panel->gameObject();
  Text* title = HudText(panel->gameObject(), "PauseTitle", 30, TextAnchor::MiddleCenter);
  Localize(*title, "pause.title");
  Pin(title->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -12}, {280, 44});
  // Names and captions are matched by index, and the same order decides which button the menu gets
  // as resume, menu and quit below. Reorder all three together.
  const char* names[] = {"ResumeButton", "PauseMenuButton", "QuitButton"};
  const char* captions[] = {"pause.resume", "pause.toMenu", "pause.quit"};
  Button* buttons[3] = {};
  for (int i = 0; i < 3; ++i) {
    buttons[i] = Localized(AddButton(panel->gameObject(), names[i], ""), captions[i]);
    // The tops fall at -72, -136 and -200, with 16 between the buttons. The last one ends at -248
    // in a panel 280 high, so a fourth would need a taller panel.
    Pin(buttons[i]->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -72.0f - 64.0f * static_cast<float>(i)}, {240, 48});
  }
  pause->resumeButton = buttons[0];
  pause->menuButton = buttons[1];
  pause->quitButton = buttons[2];
}

}  // namespace

// The recovery keeps the address of `spawn`, so that object must live as long as the recovery
// does. `camera` gets its view cycler added here, so a second call would add another.
void BuildMapDriving(const CityLayout& city, GameObject& camera, GameObject& spawn) {
  BuildCityEdges(city);
  auto* recovery = GameObject::Create("CarRecovery")->AddComponent<CarRecovery>();
  recovery->fallbackPoint = &spawn;
  camera.AddComponent<CameraViewCycler>();

  GameObject* canvasObject = GameObject::Create("DrivingCanvas");
  canvasObject->AddComponent<Canvas>()->scaleWithScreenSize = true;
  BuildInstruments(*canvasObject);
  BuildMinimap(*canvasObject, city);
  BuildFrameCounter(*canvasObject);
  BuildPausePanel();
}

}  // namespace cc
