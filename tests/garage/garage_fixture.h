#pragma once
// A garage in a test scene: a progress manager and car models with tuning slots whose variants
// are child objects named "<slot>_<index>".

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "garage/car_tuning_visual_controller.h"
#include "platform/testing/engine_harness.h"
#include "progress/manager.h"

namespace cc::test {

using Slot = CarTuningVisualController::TuningSlot;
using Info = CarTuningVisualController::TuningVariantInfo;

class GarageFixture : public ::testing::Test {
 protected:
  EngineHarness harness;

  // A manager whose record is loaded (a fresh one: nothing is stored).
  Manager* MakeManager() {
    Manager* manager = GameObject::Create("Manager")->AddComponent<Manager>();
    harness.Step();
    return manager;
  }
  Datas& Record() { return *Manager::Instance()->myData; }

  // A slot with `count` visible variant objects under the car.
  static void AddSlot(CarTuningVisualController& car, std::string slotId, int count,
                       std::optional<std::vector<Info>> info = std::nullopt, std::int32_t defaultIndex = 0,
                       std::string displayName = "") {
    Slot slot;
    slot.slotId = std::move(slotId);
    slot.displayName = std::move(displayName);
    slot.defaultIndex = defaultIndex;
    slot.variantInfo = std::move(info);
    slot.variants.emplace();
    for (int i = 0; i < count; ++i) {
      GameObject* variant = GameObject::Create(slot.slotId + "_" + std::to_string(i));
      variant->transform().SetParent(&car.transform(), false);
      slot.variants->push_back(variant);
    }
    car.slots.push_back(std::move(slot));
  }

  // A car without slots yet; it loads its fitted parts on the next step.
  static CarTuningVisualController* MakeCar(const std::string& objectName, const std::string& carId = "") {
    auto* car = GameObject::Create(objectName)->AddComponent<CarTuningVisualController>();
    car->carId = carId;
    return car;
  }

  // The car of most tests: lights with four priced variants, a spoiler with three unnamed ones.
  CarTuningVisualController* MakeSedan() {
    auto* car = MakeCar("SedanModel", "Sedan");
    AddSlot(*car, "front_lights", 4,
            std::vector<Info>{{"", 0}, {"Ксенон", 1000}, {"Линзы", 2500}, {"LED", 4000}}, 0, "Фары");
    AddSlot(*car, "spoiler", 3, std::nullopt, 0, "Спойлер");
    return car;
  }

  // Indexes of the variant objects shown on a slot.
  static std::vector<int> Shown(const Slot& slot) {
    std::vector<int> shown;
    for (std::size_t i = 0; i < slot.variants->size(); ++i)
      if (GameObject* variant = (*slot.variants)[i].get(); variant != nullptr && variant->activeSelf())
        shown.push_back(static_cast<int>(i));
    return shown;
  }
};

}  // namespace cc::test
