#include "scenes/map/map_car_controls.h"

#include "cars/car_spawn_manager.h"
#include "cars/car_spawn_picker.h"
#include "cars/selected_car_spawner.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "city/city_layout.h"
#include "scenes/common/scene_building.h"

namespace cc {

namespace {

// Keeps the spawn point on the road a little ahead of the car driven, so a new car never lands
// inside it; without a car it goes back to the start.
class SpawnPointNearCar : public Component {
 public:
  CityLayout city;
  Ref<GameObject> start;
  float distance = 9;

  void LateUpdate() override {
    const VehicleRegistry* registry = VehicleRegistry::Instance();
    const CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
    const GameObject* home = start.get();
    if (car == nullptr) {
      if (home != nullptr) {
        transform().setPosition(home->transform().position());
        transform().setRotation(home->transform().rotation());
      }
      return;
    }
    Vector3 forward = car->transform().forward();
    forward.y = 0;
    if (forward.Magnitude() < 1e-3f) forward = Vector3::Forward();
    forward = forward.Normalized();
    const Vector3 at = car->transform().position();
    for (const float way : {1.0f, -1.0f}) {
      Vector3 place = at + forward * (distance * way);
      if (!city.OnRoad(place, 1.5f)) continue;
      place.y = 0.5f;
      transform().setPosition(place);
      transform().setRotation(Quaternion::LookRotation(forward));
      return;
    }
  }
};

// Takes the shared ownership copy once the map's record is loaded, so the spawn buttons know the
// player's cars however the map was entered.
class OwnedCarsAtMapStart : public Component {
 public:
  void Start() override {
    if (Manager* manager = Manager::Instance()) manager->SaveCarInfo();
  }
};

}  // namespace

void BuildMapCarControls(GameObject& canvas, GameObject& start, const CityLayout& city) {
  GameObject::Create("OwnedCarsAtMapStart")->AddComponent<OwnedCarsAtMapStart>();
  auto* chosen = GameObject::Create("SelectedCarSpawner")->AddComponent<SelectedCarSpawner>();
  chosen->spawnPosition = &start;
  chosen->selectedIndex = 0;

  GameObject* point = GameObject::Create("CarSpawnPoint");
  point->transform().setPosition(start.transform().position());
  point->transform().setRotation(start.transform().rotation());
  auto* follow = point->AddComponent<SpawnPointNearCar>();
  follow->city = city;
  follow->start = &start;

  auto* manager = GameObject::Create("CarSpawnManager")->AddComponent<CarSpawnManager>();
  manager->spawnPoint = point;

  GameObject* panel = Child(canvas, "CarSpawnPanel");
  auto* picker = panel->AddComponent<CarSpawnPicker>();
  picker->pickedName = AddText(*panel, "CarPickName", "", 18);
  picker->pickedName->color = Color::White();
  const Ref<CarSpawnPicker> pick(picker);
  AddButton(*panel, "CarPickPrevious", "◀ Машина")->onClick.AddListener([pick] {
    if (pick) pick->Previous();
  });
  AddButton(*panel, "CarPickNext", "Машина ▶")->onClick.AddListener([pick] {
    if (pick) pick->Next();
  });
  AddButton(*panel, "SpawnCarButton", "Поставить машину")->onClick.AddListener([pick] {
    if (pick) pick->SpawnPicked();
  });
  const Ref<CarSpawnManager> spawner(manager);
  AddButton(*panel, "ChangeCarButton", "Сменить машину")->onClick.AddListener([spawner] {
    if (spawner) spawner->ChangeCarNext();
  });
  AddButton(*panel, "DeleteCarButton", "Убрать машину")->onClick.AddListener([spawner] {
    if (spawner) spawner->DeleteActiveCar();
  });

  GameObject* notOwned = Child(canvas, "CarNotOwnedPanel");
  AddText(*notOwned, "CarNotOwnedText", "Эта машина не куплена", 18)->color = Color::White();
  const Ref<GameObject> notOwnedPanel(notOwned);
  AddButton(*notOwned, "CarNotOwnedClose", "Понятно")->onClick.AddListener([notOwnedPanel] {
    if (notOwnedPanel) notOwnedPanel->SetActive(false);
  });
  notOwned->SetActive(false);
  manager->NoPanel = notOwned;
}

}  // namespace cc
