// The car list the game ships and the reader of its file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/vehicle/car_controller.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// The file's own entries, read without the catalogue's reader.
std::vector<std::string> ShippedNames() {
  std::ifstream file(std::string(CC_CONTENT_DIR) + "/cars.json");
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> names;
  auto json = ParseJson(text.str());
  // An unreadable file gives an empty list instead of a failure here; the size check in the test
  // below catches it. An entry without a name makes at() throw.
  if (!json.ok() || !json.value().contains("cars")) return names;
  for (const auto& car : json.value().at("cars")) names.push_back(car.at("name").get<std::string>());
  return names;
}

TEST(CarCatalogue, TheShippedListKeepsEveryCarOfItsFileInOrderNamedPricedAndTheFirstFree) {
  EngineHarness harness;
  auto catalogue = CarCatalogue::LoadFromContent();
  ASSERT_TRUE(catalogue.ok()) << catalogue.error();
  const auto& cars = catalogue.value().cars;
  const std::vector<std::string> shipped = ShippedNames();
  ASSERT_GE(shipped.size(), 2u);
  // Has to stop the test on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(cars.size(), shipped.size()) << "no car of the file is dropped";
  for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i].name, shipped[i]) << i;
  EXPECT_TRUE(cars[0].ownedAtStart);
  std::set<std::string> names;
  for (const auto& car : cars) names.insert(car.name);
  // The set drops repeated names, so equal sizes mean that each name occurs once.
  EXPECT_EQ(names.size(), cars.size()) << "names tell the cars apart";
  for (std::size_t i = 1; i < cars.size(); ++i) {
    EXPECT_FALSE(cars[i].ownedAtStart) << cars[i].name;
    EXPECT_GT(cars[i].price, 0) << cars[i].name;
  }
}

TEST(CarCatalogue, MalformedFilesAreErrors) {
  // In turn: no text at all, a top level that is no object, cars that is no list, no name, no
  // price, a negative price, a fractional price, an owned flag that is no boolean, and an entry
  // that is no object. One bad entry of these kinds fails the whole file, unlike bad looks, which
  // only warn.
  for (const char* text : {"", "[]", R"({"cars":{}})", R"({"cars":[{"price":1}]})", R"({"cars":[{"name":"A"}]})",
                           R"({"cars":[{"name":"A","price":-1}]})", R"({"cars":[{"name":"A","price":1.5}]})",
                           R"({"cars":[{"name":"A","price":1,"owned":"yes"}]})", R"({"cars":[7]})"})
    EXPECT_FALSE(CarCatalogue::Parse(text).ok()) << text;
  // A price of 0 is the lowest accepted value, and a car without "owned" is not owned at the
  // start.
  auto ok = CarCatalogue::Parse(R"({"cars":[{"name":"Дамас","price":0}]})");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.value().cars[0].name, "Дамас");
  EXPECT_FALSE(ok.value().cars[0].ownedAtStart);
  EXPECT_FALSE(CarCatalogue::LoadFile("/nonexistent/cars.json").ok());
}

// Every scene load asks for the car tables; the file is read once per run.
TEST(CarCatalogue, TheContentFileIsReadOncePerRun) {
  test::TempDir content;
  std::filesystem::copy(std::filesystem::path(CC_CONTENT_DIR) / "settings.json", content / "settings.json");
  std::ofstream(content / "cars.json") << R"({"cars":[{"name":"Дамас","price":0}]})";
  EngineOptions options = EngineHarness::DefaultOptions();
  options.contentDirectory = content.path();
  {
    EngineHarness harness(options);
    ASSERT_TRUE(CarCatalogue::LoadFromContent().ok());
    // Replaces the good file with text that cannot be parsed; the temporary stream closes it at
    // once. A second read in this run would therefore fail, so success shows that the kept result
    // was used.
    std::ofstream(content / "cars.json") << "not a catalogue";
    auto again = CarCatalogue::LoadFromContent();
    ASSERT_TRUE(again.ok()) << "not read again in the same run";
    EXPECT_EQ(again.value().cars[0].name, "Дамас");
  }
  EngineHarness harness(options);
  EXPECT_FALSE(CarCatalogue::LoadFromContent().ok()) << "the next run reads the file anew";
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(CarCatalogue, LooksAreReadAndABadLookKeepsTheCarWithAWarning) {
  // A is fully valid. B has an unknown colour form and two lengths instead of three, C a number
  // for a style and a length above the limit, and D leaves everything out, which is no fault and
  // gives no warning.
  const auto read = CarCatalogue::Parse(
      R"({"cars":[{"name":"A","price":1,"style":"van","color":"#FF8000","size":[1.5,0.9,3.6]},)"
      R"({"name":"B","price":2,"color":"red","size":[1.5,0.9]},{"name":"C","price":3,"style":7,"size":[1,1,99]},)"
      R"({"name":"D","price":4}]})");
  ASSERT_TRUE(read.ok()) << read.error();
  const auto& cars = read.value().cars;
  ASSERT_EQ(cars.size(), 4u);
  EXPECT_EQ(cars[0].style, "van");
  ASSERT_TRUE(cars[0].color.has_value());
  // FF is 255 and becomes 1, 80 is 128 and becomes 128/255, 00 becomes 0; alpha is 1 since the
  // text carries none. The outer parentheses keep the commas in the braces from splitting the
  // macro's arguments.
  EXPECT_EQ(*cars[0].color, (Color{1, 128 / 255.0f, 0, 1}));
  ASSERT_TRUE(cars[0].size.has_value());
  EXPECT_FLOAT_EQ(cars[0].size->z, 3.6f);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_FALSE(cars[i].color.has_value()) << i;
    EXPECT_FALSE(cars[i].size.has_value()) << i;
  }
  // Cars are counted from 0 in the messages, so "car 1" is B. The order is part of the check: car
  // by car, with colour or style before size.
  EXPECT_EQ(read.value().warnings,
            (std::vector<std::string>{"car 1 of the catalogue has a \"color\" that is not #RRGGBB",
                                      "car 1 of the catalogue has a \"size\" that is not three lengths of 0.3 to 20 metres",
                                      "car 2 of the catalogue has a \"style\" that is no text",
                                      "car 2 of the catalogue has a \"size\" that is not three lengths of 0.3 to 20 metres"}));
}

TEST(CarCatalogue, DriveAndPoliceAndKitVarietyAreReadAndABadOneKeepsTheCarWithAWarning) {
  // 3 is the highest kit variety accepted, so B's 4 is just past the end, and C's 1.5 is within
  // range but not whole.
  const auto read = CarCatalogue::Parse(
      R"({"cars":[{"name":"A","price":1,"drive":"front","police":true,"kitVariety":3},)"
      R"({"name":"B","price":2,"drive":"rear","kitVariety":4},)"
      R"({"name":"C","price":3,"drive":"all","police":"yes","kitVariety":1.5},{"name":"D","price":4}]})");
  ASSERT_TRUE(read.ok()) << read.error();
  const auto& cars = read.value().cars;
  ASSERT_EQ(cars.size(), 4u);
  EXPECT_EQ(cars[0].frontWheelDrive, std::optional<bool>(true));
  EXPECT_TRUE(cars[0].police);
  // Three states are kept apart: true for front, false for rear, and empty where the drive is
  // missing or not understood. Testing only for truth would mix up the last two.
  EXPECT_EQ(cars[1].frontWheelDrive, std::optional<bool>(false));
  EXPECT_FALSE(cars[1].police);
  EXPECT_FALSE(cars[2].frontWheelDrive.has_value());
  EXPECT_FALSE(cars[2].police);
  EXPECT_FALSE(cars[3].frontWheelDrive.has_value()) << "left to the builder";
  EXPECT_EQ(cars[0].kitVariety, 3);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(cars[i].kitVariety, 0) << "the first set of parts, as left out";
  EXPECT_EQ(read.value().warnings,
            (std::vector<std::string>{"car 1 of the catalogue has a \"kitVariety\" that is not a whole number from 0 to 3",
                                      "car 2 of the catalogue has a \"drive\" that is neither \"front\" nor \"rear\"",
                                      "car 2 of the catalogue has a \"police\" that is no boolean",
                                      "car 2 of the catalogue has a \"kitVariety\" that is not a whole number from 0 to 3"}));
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(CarCatalogue, ClassesAreReadAndABadClassOrAnUnknownNameIsLeftOutWithAWarning) {
  // Only "city" can be kept: "rocket" has a top speed out of range and "slow" has no zeroToSixty.
  const auto read = CarCatalogue::Parse(
      R"({"classes":[{"name":"city","topSpeed":170,"zeroToSixty":5.2,"fuelTank":45,"fuelPerKilometre":1.9},)"
      R"({"name":"rocket","topSpeed":9000,"zeroToSixty":1,"fuelTank":45,"fuelPerKilometre":1},)"
      R"({"name":"slow","topSpeed":90,"fuelTank":45,"fuelPerKilometre":1}],)"
      R"("cars":[{"name":"A","price":1,"class":"city"},{"name":"B","price":1,"class":"rocket"},{"name":"C","price":1}]})");
  ASSERT_TRUE(read.ok()) << read.error();
  const CarCatalogue& catalogue = read.value();
  ASSERT_EQ(catalogue.classes.size(), 1u);
  const CarClass* city = catalogue.ClassOf(catalogue.cars[0]);
  ASSERT_NE(city, nullptr);
  EXPECT_FLOAT_EQ(city->topSpeed, 170);
  EXPECT_FLOAT_EQ(city->zeroToSixty, 5.2f);
  // B names a class that the file lists but the reader dropped, so it ends up without one, just
  // like C, which names none.
  EXPECT_EQ(catalogue.ClassOf(catalogue.cars[1]), nullptr);
  EXPECT_EQ(catalogue.ClassOf(catalogue.cars[2]), nullptr);
  // One warning for each of the two dropped classes and one for B. C adds nothing, as a car may
  // leave its class out. The car's warning comes last, so classes are read before cars.
  EXPECT_EQ(catalogue.warnings.size(), 3u);
  EXPECT_EQ(catalogue.warnings.back(), "car 1 of the catalogue names no class of the catalogue");
  EXPECT_TRUE(CarCatalogue::Parse(R"({"classes":5,"cars":[]})").ok()) << "a bad class list keeps the cars";
}

// Every shipped car has a class, and a class's tank lasts about half an hour of city driving
// (45 km/h on average, half throttle, the engine idling through it).
TEST(CarCatalogue, EveryShippedCarHasAClassWhoseTankLastsAboutHalfAnHour) {
  EngineHarness harness;
  auto catalogue = CarCatalogue::LoadFromContent();
  ASSERT_TRUE(catalogue.ok()) << catalogue.error();
  EXPECT_TRUE(catalogue.value().warnings.empty());
  for (const CarCatalogueEntry& car : catalogue.value().cars) EXPECT_NE(catalogue.value().ClassOf(car), nullptr) << car.name;
  for (const CarClass& carClass : catalogue.value().classes) {
    // A default controller supplies the idle rate, so changing that default moves the result for
    // every class.
    const CarController kit;
    // 45 km/h is 45 / 60 = 0.75 km a minute, and the idle rate per second is brought to a minute
    // by the 60. For example, 1.9 a kilometre gives 1.9 * 0.75 * 0.75 = 1.07 a minute before
    // idling. A tank of 45 would then last 42 minutes, so idling has to add enough to bring it
    // under the limit of 40.
    const float perMinute = carClass.fuelPerKilometre * 0.75f * 45.0f / 60 + kit.fuelIdleRate * 60;
    const float minutes = carClass.fuelTank / perMinute;
    EXPECT_GT(minutes, 22) << carClass.name;
    EXPECT_LT(minutes, 40) << carClass.name;
  }
}

}  // namespace
}  // namespace cc
