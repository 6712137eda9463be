#pragma once
// A vehicle kit with a few small cars, a progress manager whose record lists them with prices and
// ownership, and a flat floor to stand on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/physics/physics.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"

namespace cc::test {

class CarsFixture : public ::testing::Test {
 public:
  static constexpr double kStep = 0.02;

  CarsFixture() {
    SetNumberLocale("en_US");
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->transform().setLocalScale({200, 1, 200});
    floor->AddComponent<BoxCollider>();
    for (const char* name : {"Damas", "Matiz", "Spark", "Nexia", "Cobalt"}) {
      CarBlueprint blueprint;
      blueprint.name = name;
      VehicleKit::Get().AddCar(*BuildCar(blueprint), name, false);
    }
  }

  // A manager whose record owns the first car; car i costs i million.
  Manager* MakeManager(std::int64_t money = 10'000'000) {
    manager = GameObject::Create("Manager")->AddComponent<Manager>();
    Datas& record = *manager->myData;
    record.availableCars = std::vector<bool>{true, false, false, false, false};
    record.priceList = std::vector<std::int64_t>{0, 1'000'000, 2'000'000, 3'000'000, 4'000'000};
    record.nameCars = std::vector<std::string>{"Damas", "Matiz", "Spark", "Nexia", "Cobalt"};
    record.moneyFinance = money;
    harness.Step(kStep);
    // The loaded record is the configured one: nothing was stored before.
    manager->myData->moneyFinance = money;
    return manager;
  }

  static CarController* PlayerCar() {
    VehicleRegistry* registry = VehicleRegistry::Instance();
    return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  }

  static std::string ModelName(int index) {
    return VehicleKit::Get().cars()[static_cast<std::size_t>(index)].model()->name();
  }

 protected:
  EngineHarness harness;
  Manager* manager = nullptr;
};

}  // namespace cc::test
