#include "scenes/map/map_scene.h"

#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "scenes/common/save_problem_notice_building.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"
#include "city/city_layout.h"
#include "cars/selected_car_spawner.h"
#include "scenes/map/map_car_controls.h"
#include "scenes/map/map_courier.h"
#include "scenes/map/map_hud_building.h"
#include "scenes/map/map_presentation.h"
#include "city/parked_cars.h"
#include "scenes/map/map_hud_place.h"
#include "scenes/map/map_online.h"
#include "scenes/map/map_siren_controls.h"

namespace cc {

namespace {

// The player starts mid-block on the road across the middle of the city, heading east.
void PlaceSpawnPoint(GameObject& spawn, const CityLayout& city) {
  const int middle = city.RoadsPerAxis() / 2;
  spawn.transform().setPosition(city.RoadAlongXMidpoint(0, middle) + Vector3{0, 0.3f, 0});
  spawn.transform().setRotation(Quaternion::LookRotation(Vector3::Right()));
}

}  // namespace

void BuildMapScene() {
  // The progress manager comes first so the record is loaded before anything reads it.
  Manager* manager = AddProgressManager();
  // The HUD scales with the window like every screen; each group keeps to its edge or corner
  // (map_hud_place.h), so none lies over another at any size.
  GameObject* canvas = GameObject::Create("MapCanvas");
  canvas->AddComponent<Canvas>()->scaleWithScreenSize = true;
  AddSaveProblemNotice(*canvas);
  Text* moneyLabel = Localized(AddText(*canvas, "MoneyLabel", "", 26), "common.money");
  moneyLabel->color = Color::White();
  moneyLabel->alignment = TextAnchor::MiddleLeft;
  PinTopLeft(moneyLabel->gameObject(), {map_hud::kEdge, -8}, {110, 36});
  auto* money = Child(*canvas, "MoneyText")->AddComponent<Text>();
  money->color = Color::White();
  money->fontSize = 26;
  money->alignment = TextAnchor::MiddleLeft;
  PinTopLeft(money->gameObject(), {map_hud::kEdge + 110, -8}, {map_hud::kLeftColumn - 110, 36});
  manager->MoneyText.push_back(money);
  Button* menu = Localized(AddButton(*canvas, "MenuButton", ""), "common.menu");
  menu->onClick.AddListener([] { SceneManager::LoadScene(scene_names::kMainMenu); });
  PinTopLeft(menu->gameObject(), {map_hud::kEdge, map_hud::kMenuTop}, {map_hud::kLeftColumn, map_hud::kRow});

  const CityLayout city;
  const CityObjects built = BuildCityLayout(city);
  PlaceParkedCars(city);

  const Vector3 start = city.RoadAlongXMidpoint(0, city.RoadsPerAxis() / 2);
  GameObject* camera = AddCameraAndSun(start + Vector3{-6, 2, 0}, start);
  camera->AddComponent<AudioListener>();
  camera->AddComponent<CarCamera>();  // follows the registry's player car
  AddMapPresentation(*canvas, *camera, city, *built.blocks);
  AddSirenControls(*canvas);

  GameObject* spawn = GameObject::Create("SpawnPoint");
  PlaceSpawnPoint(*spawn, city);
  const MapCarControls cars = BuildMapCarControls(*canvas, *spawn, city);
  BuildCourierWork(city, spawn->transform().position(), money);
  AddOnlineRoom(*canvas, cars.chosenCar.get());
  BuildMapDriving(city, *camera, *spawn);
}

}  // namespace cc
