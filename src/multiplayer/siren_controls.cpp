/*
 * Ties the police panel and the siren sounds to whichever car the vehicle registry names as the
 * player's active one. The car is looked up afresh on each update and each siren request, so
 * changing cars needs no notification here. A missing registry or car hides the panel and makes a
 * siren request do nothing.
 */
#include "multiplayer/siren_controls.h"

#include "multiplayer/customizable_police_siren.h"
#include "multiplayer/migaem.h"
#include "multiplayer/migimigi.h"
#include "platform/net/network_object.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

}  // namespace

void SirenControlsWatcher::Update() {
  GameObject* shown = panel.get();
  if (shown == nullptr) return;
  const CarController* car = PlayerCar();
  const bool police = car != nullptr && car->GetComponent<CustomizablePoliceSiren>() != nullptr;
  if (shown->activeSelf() != police) shown->SetActive(police);
}

void PlayPlayerSiren(int number) {
  CarController* car = PlayerCar();
  if (car == nullptr) return;
  const NetworkObject* networked = car->GetComponent<NetworkObject>();
  // A network object whose view id is still 0 counts as local, so its siren plays through
  // Migimigi.
  if (networked != nullptr && networked->viewId != 0) {
    if (auto* sirens = car->GetComponent<Migaem>()) sirens->PlaySiren(number);
  } else if (auto* sirens = car->GetComponent<Migimigi>()) {
    sirens->PlaySiren(number);
  }
}

}  // namespace cc
