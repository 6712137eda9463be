#include "multiplayer/siren_button.h"

#include "multiplayer/customizable_police_siren.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

void SirenButton::ClickSirenButton() {
  // The player's own car: in an online room the first car found may be another player's.
  CarController* car = nullptr;
  if (VehicleRegistry* registry = VehicleRegistry::Instance()) car = registry->activePlayerVehicle.get();
  if (car == nullptr) {
    Log::Warning("Sahnada 'Player' tegiga ega mashina topilmadi! Mashinaga Player tegini bering.");
    return;
  }
  auto* siren = car->GetComponent<CustomizablePoliceSiren>();
  if (siren == nullptr) {
    Log::Warning("Mashinada CustomizablePoliceSiren skripti topilmadi!");
    return;
  }
  siren->ChangeMode();
}

}  // namespace cc
