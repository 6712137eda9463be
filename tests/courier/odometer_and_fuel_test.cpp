// The odometer's display in both units, its store under the car's name, and filling the tank.
#include <gtest/gtest.h>

#include "courier/benzine_filler.h"
#include "courier/car_odometer.h"
#include "platform/base/text.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

// Distance reaches the odometers in two ways: AddDistance feeds exact metres to check the
// formatting, and moving the car's transform between frames checks the counting and the store. The
// fuel tests use no fixture and make a harness of their own. One fills a bare car component; the
// other drives a built car over physics until it runs dry, with the odometer measuring how far the
// fuel lasted.
class OdometerTest : public ::testing::Test {
 protected:
  OdometerTest() { SetNumberLocale("en_US"); }
  // The object's name is also the key of the stored total, so two odometers made with one name
  // share a store.
  CarOdometer* MakeOdometer(const char* carName, bool kilometres) {
    GameObject* car = GameObject::Create(carName);
    auto* odometer = car->AddComponent<CarOdometer>();
    odometer->showInKilometers = kilometres;
    odometer->distanceText = GameObject::Create("Distance")->AddComponent<Text>();
    return odometer;
  }
  EngineHarness harness;
};

TEST_F(OdometerTest, TheDistanceIsShownInKilometresOrRoundedMetres) {
  CarOdometer* km = MakeOdometer("KmCar", true);
  CarOdometer* m = MakeOdometer("MCar", false);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A float holds 1234567 exactly,
  // since it is below 2^24.
  const struct {
    float total;
    const char* kilometres;
    const char* metres;
  } cases[] = {{1500, "1.5 км", "1,500 м"}, {2.5f, "0.0 км", "2 м"}, {3.5f, "0.0 км", "4 м"}, {1234567, "1,234.6 км", "1,234,567 м"}};
  for (const auto& c : cases) {
    // Distances add up, so without the reset the second case would start from 1500 and read 1,502
    // м.
    km->ResetOdometer();
    m->ResetOdometer();
    km->AddDistance(c.total);
    m->AddDistance(c.total);
    EXPECT_EQ(km->distanceText->text, c.kilometres);
    EXPECT_EQ(m->distanceText->text, c.metres);
    EXPECT_FLOAT_EQ(km->GetTotalDistanceKilometers(), c.total / 1000);
  }
  // The total is still 1234567 from the last case; the text has to be written again to take on the
  // new separators.
  SetNumberLocale("ru_RU");
  km->UpdateDisplay();
  EXPECT_EQ(km->distanceText->text, "1\u00a0234,6 км");
}

TEST_F(OdometerTest, MovesAreCountedStoredUnderTheCarsNameAndTinyOnesIgnored) {
  CarOdometer* odometer = MakeOdometer("Nexia", true);
  GameObject& car = odometer->gameObject();
  harness.Step();
  car.transform().setPosition({3, 0, 4});  // teleported: the whole jump counts
  harness.Step();
  EXPECT_FLOAT_EQ(odometer->GetTotalDistanceMeters(), 5);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Nexia"), 5);
  // Two moves of 0.9 mm each. Measured from the last counted place, the second would come to 1.8
  // mm; measured from the previous frame, both stay tiny.
  car.transform().setPosition({3.0009f, 0, 4});
  harness.Step();
  car.transform().setPosition({3.0018f, 0, 4});
  harness.Step();
  EXPECT_FLOAT_EQ(odometer->GetTotalDistanceMeters(), 5) << "each frame moved too little, and the base follows";

  // A second car of the same name goes on from the stored total; a reset forgets it.
  CarOdometer* twin = MakeOdometer("Nexia", false);
  EXPECT_FLOAT_EQ(twin->GetTotalDistanceMeters(), 5);
  harness.Step();
  EXPECT_EQ(twin->distanceText->text, "5 м");
  twin->ResetOdometer();
  EXPECT_FALSE(PlayerPrefs::HasKey("Nexia"));
  EXPECT_EQ(twin->distanceText->text, "0 м");

  // A string under the car's name cannot be read as a distance, so the total starts at 0.
  PlayerPrefs::SetString("Broken", "x");
  EXPECT_FLOAT_EQ(MakeOdometer("Broken", true)->GetTotalDistanceMeters(), 0);
}

TEST(BenzineFillerTest, FillsTheTankOnlyOfACarThatBurnsFuel) {
  EngineHarness harness;
  auto* car = GameObject::Create("Car")->AddComponent<CarController>();
  auto* filler = GameObject::Create("Fuel")->AddComponent<BenzineFiller>();
  harness.Step();
  ASSERT_EQ(filler->_playerVehicle, car);
  car->useFuelConsumption = false;
  car->fuelTank = 10;
  filler->FillBenzine();
  EXPECT_FLOAT_EQ(car->fuelTank, 10);
  car->useFuelConsumption = true;
  filler->FillBenzine();
  EXPECT_FLOAT_EQ(car->fuelTank, car->fuelTankCapacity);

  GameObject::Create("NoCar")->AddComponent<BenzineFiller>()->FillBenzine();  // nothing to fill
}

// A car that burns fuel, driven flat out down a long road with its odometer running: the tank
// goes down with the distance, runs dry, the car rolls to a stop, and the filler brings it back.
TEST(FuelTest, TheTankEmptiesOverTheDistanceDrivenAndTheFillerRefillsTheCarDrivenNow) {
  EngineHarness harness;
  GameObject* road = GameObject::Create("Road");
  road->transform().setPosition({0, -0.5f, 4000});
  road->AddComponent<BoxCollider>()->setSize({40, 1, 9000});
  VehicleKit::Get().AddCar(*BuildCar(), "Car");
  CarController* first = VehicleKit::Get().SpawnCar(0, {10, 0.1f, 0}, Quaternion::Identity(), false, false, false);
  auto* filler = GameObject::Create("Fuel")->AddComponent<BenzineFiller>();
  // This frame runs while the first car is the only one, which is what ties the filler to it
  // before the driven car appears.
  harness.Step();
  ASSERT_EQ(filler->_playerVehicle, first) << "the first car found, not the one driven";
  CarController* car = VehicleKit::Get().SpawnCar(0, {0, 0.1f, 0}, Quaternion::Identity(), true, true, true);
  car->useFuelConsumption = true;
  // With no idle burn, use depends on distance alone: 3 litres at 2 per kilometre leave 1 after
  // 1000 m and none after 1500 m.
  car->fuelTankCapacity = car->fuelTank = 3;
  car->fuelPerKilometre = 2;
  car->fuelIdleRate = 0;
  auto* odometer = car->gameObject().AddComponent<CarOdometer>();
  // One second for the car to settle on the road; the reset then drops whatever that second added.
  harness.StepFrames(50, 0.02);
  odometer->ResetOdometer();
  VehicleKit::Get().playerInputs().throttle = 1;
  for (int i = 0; i < 6000 && odometer->GetTotalDistanceMeters() < 1000; ++i) harness.Step(0.02);
  EXPECT_NEAR(car->fuelTank, 1.0f, 0.1f) << "2 litres for the first kilometre at full throttle";

  // Stays negative if the tank never runs dry within 120 seconds, which fails the distance check
  // below.
  float emptyAt = -1;
  for (int i = 0; i < 6000 && emptyAt < 0; ++i) {
    harness.Step(0.02);
    if (car->outOfFuel()) emptyAt = odometer->GetTotalDistanceMeters();
  }
  EXPECT_NEAR(emptyAt, 1500, 60) << "dry after a kilometre and a half";
  EXPECT_FALSE(car->engineRunning);
  harness.StepFrames(60 * 50, 0.02);
  EXPECT_LT(car->speed(), 0.5f) << "a dry car rolls to a stop with the pedal down";

  // The filler found the other car at its start, yet the driven one must be filled: the choice is
  // made at the time of the call.
  filler->FillBenzine();
  EXPECT_FLOAT_EQ(car->fuelTank, 3);
  EXPECT_FLOAT_EQ(first->fuelTank, first->fuelTankCapacity) << "the other car was never touched";
  // The throttle is still at 1 from before, so two seconds of fuel are enough to move off again.
  harness.StepFrames(100, 0.02);
  EXPECT_TRUE(car->engineRunning) << "the engine starts again once there is fuel";
  EXPECT_FALSE(car->outOfFuel());
  EXPECT_GT(car->speed(), 10.0f);
}

}  // namespace
}  // namespace cc
