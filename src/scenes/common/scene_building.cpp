/*
 * Creates what a scene starts with: a progress manager whose record is filled from the car
 * catalogue, and a camera with a directional light. Adding a manager calls the record function, so
 * the catalogue is loaded again for each manager made.
 */
#include "scenes/common/scene_building.h"

#include "platform/render/camera.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/render/light.h"
#include "platform/core/log.h"
#include "progress/manager.h"

namespace cc {

Datas ConfiguredRecord() {
  Datas record;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    Log::Error("Car catalogue: " + catalogue.error() + "; the new record's car tables are used");
    return record;
  }
  // The tables are optional, so they must be created before anything is pushed into them.
  record.availableCars.emplace();
  record.priceList.emplace();
  record.nameCars.emplace();
  // One pass fills all three tables, so an index means the same car in each.
  for (const CarCatalogueEntry& car : catalogue.value().cars) {
    record.availableCars->push_back(car.ownedAtStart);
    record.priceList->push_back(car.price);
    record.nameCars->push_back(car.name);
  }
  return record;
}

Manager* AddProgressManager(std::string name) {
  auto* manager = GameObject::Create(std::move(name))->AddComponent<Manager>();
  manager->myData = ConfiguredRecord();
  return manager;
}

GameObject* AddCameraAndSun(Vector3 cameraPosition, Vector3 lookAt) {
  GameObject* sun = GameObject::Create("Directional Light");
  // High and along the east-west streets, so the streets the player starts on lie in the sun.
  sun->transform().setRotation(Quaternion::Euler(60, -65, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->shadows = LightShadows::Soft;

  GameObject* camera = GameObject::Create("Main Camera");
  camera->setTag("MainCamera");
  camera->AddComponent<Camera>();
  camera->transform().setPosition(cameraPosition);
  // Aiming comes after placing, because the direction depends on where the camera stands.
  camera->transform().LookAt(lookAt);
  return camera;
}

}  // namespace cc
