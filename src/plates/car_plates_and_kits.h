#pragma once
// Fits a car model with its licence plate (rear plate, front copy place, the three plate
// controllers on objects of their own, named after the car so every car keeps its own plate)
// and with the step-through parts the car comes with: body kits, rear and front lights, plate
// holders. Called once per car model wherever the model is made (garage, kit car list).

#include <optional>
#include <string>

#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "platform/vehicle/car_builder.h"

namespace cc {

struct CarKitFitting {
  std::string saveName;  // the car's name: plate and part objects are named after it
  Vector3 bodySize{1.8f, 0.8f, 4.2f};
  float bodyHeight = 0.8f;  // centre of the body above the car's origin
  int variety = 0;          // which step-through parts this car has (its catalogue entry says)
  // Where the plates hang: height above the car's origin (below the body's middle when absent)
  // and how far out from the body's rear and front faces (past a bumper, for instance).
  std::optional<float> plateHeight;
  float rearPlateOut = 0.02f;
  float frontPlateOut = 0.02f;
};

// Names of the objects the plate controllers and parts sit on; their names are the store keys.
namespace car_part_names {
std::string Digits(const std::string& car);
std::string Letters(const std::string& car);
std::string Region(const std::string& car);
std::string BodyKit(const std::string& car);
std::string RearLights(const std::string& car);
std::string FrontLights(const std::string& car);
std::string PlateHolder(const std::string& car);
inline constexpr const char* kPlateSensor = "PlateSensor";
}  // namespace car_part_names

// The parts a car of this variety has: every car a body kit and lights of one end at least.
struct CarPartSet {
  bool bodyKit, rearLights, frontLights, plateHolder;
};
CarPartSet PartsOfVariety(int variety);

// The fitting of a kit car built from `blueprint`: named after the car, the front plate in front
// of the biggest bumper the tuning slots fit.
CarKitFitting CarKitFittingFor(const CarBlueprint& blueprint, int variety);

void AttachPlatesAndKits(GameObject& carRoot, const CarKitFitting& fitting);

}  // namespace cc
