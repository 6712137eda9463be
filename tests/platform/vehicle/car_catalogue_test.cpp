// The car list the game ships and the reader of its file.
#include <gtest/gtest.h>

#include <set>

#include "platform/vehicle/car_catalogue.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

TEST(CarCatalogue, ShippedListHasFortyThreeNamedPricedCarsWithAFreeFirstOne) {
  EngineHarness harness;
  auto catalogue = CarCatalogue::LoadFromContent();
  ASSERT_TRUE(catalogue.ok()) << catalogue.error();
  const auto& cars = catalogue.value().cars;
  ASSERT_EQ(cars.size(), 43u);
  EXPECT_TRUE(cars[0].ownedAtStart);
  std::set<std::string> names;
  for (const auto& car : cars) names.insert(car.name);
  EXPECT_EQ(names.size(), cars.size()) << "names tell the cars apart";
  for (std::size_t i = 1; i < cars.size(); ++i) {
    EXPECT_FALSE(cars[i].ownedAtStart) << cars[i].name;
    EXPECT_GT(cars[i].price, 0) << cars[i].name;
  }
}

TEST(CarCatalogue, MalformedFilesAreErrors) {
  for (const char* text : {"", "[]", R"({"cars":{}})", R"({"cars":[{"price":1}]})", R"({"cars":[{"name":"A"}]})",
                           R"({"cars":[{"name":"A","price":-1}]})", R"({"cars":[{"name":"A","price":1.5}]})",
                           R"({"cars":[{"name":"A","price":1,"owned":"yes"}]})", R"({"cars":[7]})"})
    EXPECT_FALSE(CarCatalogue::Parse(text).ok()) << text;
  auto ok = CarCatalogue::Parse(R"({"cars":[{"name":"Дамас","price":0}]})");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.value().cars[0].name, "Дамас");
  EXPECT_FALSE(ok.value().cars[0].ownedAtStart);
  EXPECT_FALSE(CarCatalogue::LoadFile("/nonexistent/cars.json").ok());
}

}  // namespace
}  // namespace cc
