#pragma once
// A car with a plate in a test scene: the three controllers on objects of their own, each with
// its row of sprite cells under the rear plate, and pictures named after their value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "plates/regional_plate_controller.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"

namespace cc::test {

inline std::vector<SpritePtr> Pictures(const std::string& prefix, int count) {
  std::vector<SpritePtr> pictures;
  for (int i = 0; i < count; ++i) pictures.push_back(Sprite::Create(prefix + std::to_string(i)));
  return pictures;
}

inline std::string Shown(const Ref<SpriteRenderer>& cell) {
  return cell && cell->sprite != nullptr ? cell->sprite->name : "";
}

struct TestPlate {
  GameObject* car = nullptr;
  GameObject* rear = nullptr;
  GameObject* spawn = nullptr;
  UzbDigit* digits = nullptr;
  UZBBukva* letters = nullptr;
  RegionalPlateController* region = nullptr;
};

// Builds plates into the current engine run.
struct PlateBuilder {
  static GameObject* Under(GameObject& parent, const std::string& name, Vector3 at = {}) {
    GameObject* child = GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().setLocalPosition(at);
    return child;
  }

  static std::vector<Ref<SpriteRenderer>> Cells(GameObject& parent, const std::string& prefix, int count, float x0) {
    std::vector<Ref<SpriteRenderer>> cells;
    for (int i = 0; i < count; ++i)
      cells.emplace_back(Under(parent, prefix + std::to_string(i), {x0 + static_cast<float>(i), 0, 0})
                             ->AddComponent<SpriteRenderer>());
    return cells;
  }

  // Made inactive and woken at the end, as a scene's objects are: fields are set before Awake.
  static TestPlate MakePlate(const std::string& carName = "Car", int digitCells = 3, int letterCells = 3) {
    TestPlate plate;
    plate.car = GameObject::Create(carName);
    plate.car->SetActive(false);
    GameObject* regionObject = Under(*plate.car, carName + "_Region");
    GameObject* letterObject = Under(*regionObject, carName + "_Letters");
    GameObject* digitObject = Under(*letterObject, carName + "_Digits");
    plate.rear = Under(*digitObject, "RearPlate", {0, 0.5f, -2});
    plate.spawn = Under(*plate.car, "FrontPlateSpawn", {0, 0.5f, 2});
    plate.digits = digitObject->AddComponent<UzbDigit>();
    plate.digits->digitRenderers = Cells(*plate.rear, "Digit", digitCells, -2);  // digit cells first
    plate.digits->digitSprites = Pictures("d", 10);
    plate.digits->rearPlateParent = plate.rear;
    plate.digits->spawnPoint = plate.spawn;
    plate.letters = letterObject->AddComponent<UZBBukva>();
    plate.letters->digitRenderers = Cells(*plate.rear, "Letter", letterCells, 2);
    plate.letters->digitSprites = Pictures("L", 26);
    plate.region = regionObject->AddComponent<RegionalPlateController>();
    plate.region->digitRenderers = Cells(*plate.rear, "Region", 2, -5);
    plate.region->digitSprites = Pictures("d", 10);
    plate.car->SetActive(true);
    return plate;
  }

  static std::vector<std::string> ShownDigits(const UzbDigit& digits) {
    std::vector<std::string> shown;
    for (const auto& cell : digits.digitRenderers) shown.push_back(Shown(cell));
    return shown;
  }
};

class PlateFixture : public ::testing::Test, public PlateBuilder {
 protected:
  EngineHarness harness;  // preferences in memory, fresh for every test
};

}  // namespace cc::test
