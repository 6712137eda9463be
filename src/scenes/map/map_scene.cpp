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
  GameObject* canvas = GameObject::Create("MapCanvas");
  canvas->AddComponent<Canvas>();
  AddSaveProblemNotice(*canvas);
  Localized(AddText(*canvas, "MoneyLabel", "", 28), "common.money")->color = Color::White();
  auto* money = Child(*canvas, "MoneyText")->AddComponent<Text>();
  money->color = Color::White();
  money->fontSize = 28;
  manager->MoneyText.push_back(money);
  Localized(AddButton(*canvas, "MenuButton", ""), "common.menu")->onClick.AddListener([] { SceneManager::LoadScene(scene_names::kMainMenu); });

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
