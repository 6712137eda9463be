/*
 * Looks up the player's car each frame, turns its speed, gear and fuel into short labels and puts
 * them into whichever texts are set. The label functions work from the car they are given, so they
 * can be called without a HUD. While there is no player car the texts keep their last content.
 */
#include "presentation/driving_hud.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/ui/localization.h"

namespace cc {
namespace {

constexpr float kStandingKmh = 1;  // slower than this, with no throttle, the box reads neutral

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// A text that already reads the same is left untouched.
void Show(const Ref<Text>& text, std::string value) {
  if (Text* t = text.get(); t != nullptr && t->text != value) t->text = std::move(value);
}

}  // namespace

std::string DrivingHud::SpeedLabel(const CarController& car) {
  const float kmh = std::fabs(car.speed());
  // A car settling on its springs creeps a little: it reads as standing.
  const long shown = std::isfinite(kmh) && kmh >= kStandingKmh ? std::lround(kmh) : 0L;
  return Translate("hud.speed", {std::to_string(shown)});
}

// Reverse is tested first, so it shows even at a standstill. Gears count from 0 in the car:
// currentGear 2 reads "3".
std::string DrivingHud::GearLabel(const CarController& car) {
  if (car.direction < 0) return "R";
  if (std::fabs(car.speed()) < kStandingKmh && car.throttleInput <= 0) return "N";
  return std::to_string(car.currentGear + 1);
}

std::string DrivingHud::FuelLabel(const CarController& car) {
  const float share = car.fuelTankCapacity > 0 ? car.fuelTank / car.fuelTankCapacity : 0;
  // The finite test comes first because clamp would let a NaN through. With 34 of 40 in the tank
  // the share is 0.85 and the label says 85; a tank without capacity reads 0.
  const float percent = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) * 100 : 0;
  return Translate("hud.fuel", {std::to_string(std::lround(percent))});
}

void DrivingHud::Update() {
  const CarController* car = PlayerCar();
  if (car == nullptr) return;
  Show(speedText, SpeedLabel(*car));
  Show(gearText, GearLabel(*car));
  Show(fuelText, FuelLabel(*car));
}

}  // namespace cc
