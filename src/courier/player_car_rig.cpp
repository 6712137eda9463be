/*
 * Looks up the player's active car each frame and fits it the first time it is seen. Equip tags
 * the car, hangs inactive child parts on it, fills in their components' fields and activates the
 * parts last. The scoring component is created before the crash component, which keeps a reference
 * to it.
 */
#include "courier/player_car_rig.h"

#include "courier/car_odometer.h"
#include "courier/courier_tags.h"
#include "courier/crash_detect.h"
#include "courier/dirt_collision.h"
#include "courier/score_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/decal.h"
#include "platform/vehicle/vehicle_kit.h"
#include "courier/dirt_mark_view.h"
#include "platform/ui/ui_building.h"

namespace cc {
namespace {

// A part made inactive, so that its components wake up with their fields filled.
GameObject* Part(GameObject& car, const char* name) {
  GameObject* part = Child(car, name);
  part->SetActive(false);
  return part;
}

BoxCollider* Volume(GameObject& part, Vector3 centre, Vector3 size) {
  auto* volume = part.AddComponent<BoxCollider>();
  volume->setIsTrigger(true);
  volume->setCenter(centre);
  volume->setSize(size);
  return volume;
}

}  // namespace

void PlayerCarRig::Update() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (car != nullptr) Equip(*car);
}

bool PlayerCarRig::Equip(CarController& car) {
  // Drops cars that no longer exist, so the list holds only live ones when it is searched.
  std::erase_if(equipped_, [](const Ref<CarController>& fitted) { return !fitted; });
  for (const Ref<CarController>& fitted : equipped_)
    if (fitted.get() == &car) return false;
  equipped_.emplace_back(&car);
  GameObject& object = car.gameObject();
  object.setTag(courier_tags::kPlayer);
  // Runs before the volumes below are added and skips triggers, so those parts do not get the
  // player tag from here.
  for (Collider* collider : object.GetComponentsInChildren<Collider>(true))
    if (!collider->isTrigger()) collider->gameObject().setTag(courier_tags::kPlayer);

  GameObject* odometerPart = Part(object, "Odometer");
  auto* odometer = odometerPart->AddComponent<CarOdometer>();
  odometer->carObject = &object;
  odometer->distanceText = distanceText;

  // Passing within about a metre and a half of a traffic car scores; touching it is a crash.
  GameObject* nearMiss = Part(object, "NearMissVolume");
  Volume(*nearMiss, {0, 0.9f, 0}, {6.6f, 1.6f, 5.5f});
  auto* score = nearMiss->AddComponent<ScoreManager>();
  score->_player = &car;
  score->scoreText = scoreText;

  GameObject* crashPart = Part(object, "CrashVolume");
  // Lies wholly inside the near-miss box: it reaches 1.05 to each side against 3.3, and 2.3 to
  // each end against 2.75.
  Volume(*crashPart, {0, 0.9f, 0}, {2.1f, 1.4f, 4.6f});
  auto* crash = crashPart->AddComponent<CrashDetect>();
  crash->scoreManager = score;
  crash->MaxText = maxText;
  crash->MaxText2 = maxText2;

  GameObject* dirtPart = Part(object, "DirtVolume");
  Volume(*dirtPart, {0, 0.6f, 0}, {2.2f, 1.4f, 4.8f});
  auto* dirt = dirtPart->AddComponent<DirtCollision>();
  GameObject* mark = Child(*dirtPart, "DirtMark");
  auto* decal = mark->AddComponent<Decal>();
  // DirtMarkView reads the decal's size and enabled state in Awake, so both are set before the
  // part is activated; the splashes therefore start hidden.
  decal->size = {1.9f, 0.9f, 4.3f};
  decal->setEnabled(false);
  mark->AddComponent<DirtMarkView>();
  dirt->selfObject = decal;

  for (GameObject* part : {odometerPart, nearMiss, crashPart, dirtPart}) part->SetActive(true);
  return true;
}

}  // namespace cc
