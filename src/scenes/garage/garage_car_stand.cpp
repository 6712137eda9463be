#include "scenes/garage/garage_car_stand.h"

#include "cars/selected_car_spawner.h"
#include "garage/car_tuning_visual_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/scene_building.h"

namespace cc {

CarTuningVisualController* PlaceGarageCar() {
  GameObject* floor = Child(*GameObject::Create("GarageFloor"), "Floor");
  floor->transform().setLocalPosition({0, -0.05f, 0});
  floor->transform().setLocalScale({14, 0.1f, 14});
  auto* renderer = floor->AddComponent<MeshRenderer>();
  renderer->mesh = "garage_floor";
  const MaterialPtr material = Material::Create("GarageFloor");
  material->setColor({0.35f, 0.36f, 0.4f, 1});
  renderer->setSharedMaterial(material);
  floor->AddComponent<BoxCollider>();  // the car stands on its wheels

  const int index = SelectedCarSpawner::ChosenCarIndex(0);
  // The player's car of the scene, so the kit's customisation finds it; it is not driven here.
  CarController* car = VehicleKit::Get().SpawnCar(index, {0, 0.05f, 0}, Quaternion::Identity(), true, false, false);
  return car != nullptr ? car->GetComponent<CarTuningVisualController>() : nullptr;
}

}  // namespace cc
