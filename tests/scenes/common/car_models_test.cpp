// The catalogue's car models: each built from its entry so the cars look apart, each carrying its
// tuning slots with visible, priced variants; and the same car, with its fitted parts and paint,
// in the garage and on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cars/car_showroom.h"
#include "garage/car_tuning_visual_controller.h"
#include "multiplayer/police_equipment.h"
#include "platform/base/json.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_customization.h"
#include "platform/vehicle/vehicle_kit.h"
#include "plates/step_variant.h"
#include "progress/manager.h"
#include "scenes/common/car_models.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "garage/tuning_price_list.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Builds the game's cars from the content files and inspects the finished models: size, paint,
// driven wheels, fitted parts and the prices of their tuning variants. Tests that need cars start
// an engine harness, then register the cars, and only then read the vehicle kit. One test rebuilds
// the kit from an altered catalogue in a temporary content directory, and another parses price
// lists from plain text without an engine. The last one writes a car's parts and paint as saved
// data and follows that car through scene loads into the garage and onto the map.
constexpr double kStep = 0.02;

// Null for a car without tuning, so callers check it first.
CarTuningVisualController* Tuning(const GameObject& car) { return car.GetComponent<CarTuningVisualController>(); }

// Null while there is no registry; callers assert on the result before using it.
CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

TEST(CarModels, EveryCatalogueCarIsItsOwnModelWithPricedVisibleTuningSlots) {
  EngineHarness h;
  RegisterGameCars();
  const CarCatalogue catalogue = CarCatalogue::LoadFromContent().value();
  const TuningPriceList prices = TuningPriceList::LoadFromContent().value();
  EXPECT_TRUE(catalogue.warnings.empty());
  const VehicleKit& kit = VehicleKit::Get();
  // The loop below reads the kit and the catalogue with the same index, so their counts must
  // agree.
  ASSERT_EQ(static_cast<std::size_t>(kit.carCount()), catalogue.cars.size());

  // Equal looks collapse into one entry, so the set is as large as the catalogue only if no two
  // cars match in both size and paint.
  std::set<std::tuple<float, float, float, float, float, float>> looks;
  // The two bounds start at opposite extremes, so the first price read replaces both.
  std::int32_t cheapest = INT32_MAX;
  std::int32_t dearest = 0;
  for (int i = 0; i < kit.carCount(); ++i) {
    const CarBlueprint blueprint = CatalogueCarBlueprint(catalogue.cars[static_cast<std::size_t>(i)]);
    looks.insert({blueprint.bodySize.x, blueprint.bodySize.y, blueprint.bodySize.z, blueprint.bodyColor.r,
                  blueprint.bodyColor.g, blueprint.bodyColor.b});
    GameObject& model = *kit.cars()[static_cast<std::size_t>(i)].model();
    CarTuningVisualController* tuning = Tuning(model);
    ASSERT_NE(tuning, nullptr) << model.name();
    EXPECT_EQ(tuning->carId, catalogue.cars[static_cast<std::size_t>(i)].name);
    ASSERT_EQ(tuning->slots.size(), prices.slots.size());
    for (const auto& slot : tuning->slots) {
      ASSERT_TRUE(slot && slot->variants && slot->variantInfo);
      for (std::size_t v = 0; v < slot->variants->size(); ++v) {
        GameObject* variant = (*slot->variants)[v].get();
        ASSERT_NE(variant, nullptr);
        // Variant 0 is the stock part and the only one switched on in a fresh model.
        EXPECT_EQ(variant->activeSelf(), v == 0) << "the stock part is fitted on " << model.name();
        // The stock part needs no mesh of its own and stays out of the price range.
        if (v == 0) continue;
        // The upgrades are switched off here, so the search has to include inactive objects.
        EXPECT_FALSE(variant->GetComponentsInChildren<MeshRenderer>(true).empty())
            << slot->slotId << " " << v << " is seen on " << model.name();
        const std::int32_t price = tuning->GetVariantPrice(slot->slotId, static_cast<std::int32_t>(v), 0);
        cheapest = std::min(cheapest, price);
        dearest = std::max(dearest, price);
      }
    }
  }
  EXPECT_EQ(looks.size(), catalogue.cars.size()) << "no two cars share size and paint";
  EXPECT_LE(cheapest, 3'500'000) << "an order's pay of 3 to 7 million buys a part or two";
  EXPECT_GE(dearest, 20'000'000) << "the dearest parts cost tens of millions";

  // A dear car's parts cost more than a cheap one's.
  const CarTuningVisualController* damas = Tuning(*kit.cars()[0].model());
  // The first and last cars of the kit stand for the cheap and the dear end, so this relies on the
  // order of the shipped catalogue. The same front lights cost twice as much on the last one.
  const CarTuningVisualController* kamaz = Tuning(*kit.cars().back().model());
  EXPECT_EQ(damas->GetVariantPrice("front_lights", 1, 0), 2'500'000);
  EXPECT_EQ(kamaz->GetVariantPrice("front_lights", 1, 0), 5'000'000);
}

// What a player sees of a car the kit built: the wheels it drives, its police gear, its step-through
// parts and its looks.
struct BuiltCar {
  // frontDriven is read from the front left wheel alone.
  bool frontDriven, police, bodyKit, rearLights, frontLights, plateHolder;
  Vector3 size;
  Color paint;
  // Compares all the fields, which lets two whole maps of cars be compared in one check.
  bool operator==(const BuiltCar&) const = default;
};

// The game's cars as the kit builds them from `catalogue`, by name.
std::map<std::string, BuiltCar> KitBuiltFrom(const Json& catalogue) {
  // Declared before the harness, so the directory outlives the engine that reads from it.
  test::TempDir content;
  // Copied unchanged; only the catalogue beside them is replaced, and the shipped content stays
  // untouched.
  for (const char* file : {"settings.json", TuningPriceList::kFileName})
    std::filesystem::copy(std::filesystem::path(CC_CONTENT_DIR) / file, content / file);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the engine starts.
  std::ofstream(content / CarCatalogue::kFileName) << catalogue.dump();
  EngineOptions options = EngineHarness::DefaultOptions();
  options.contentDirectory = content.path();
  // The engine lives only for this call, so a second catalogue is built from a fresh start.
  EngineHarness h(options);
  RegisterGameCars();
  std::map<std::string, BuiltCar> built;
  for (const VehicleKit::CarModel& car : VehicleKit::Get().cars()) {
    const GameObject& model = *car.model();
    const auto* body = model.GetComponentInChildren<CarBodyPaint>(true);
    const auto* controller = model.GetComponent<CarController>();
    if (body == nullptr || controller == nullptr) {
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // recorded and the car left out.
      ADD_FAILURE() << car.displayName << " has no painted body or controller";
      continue;
    }
    // Cars with the same name would overwrite each other here; the caller notices by comparing the
    // number of entries with the catalogue.
    built[car.displayName] = {controller->frontLeftWheel->canPower,
                              IsPoliceCar(model),
                              model.GetComponentInChildren<OblisovkaTuning>(true) != nullptr,
                              model.GetComponentInChildren<BackLightScript>(true) != nullptr,
                              model.GetComponentInChildren<frontLightsScripts>(true) != nullptr,
                              model.GetComponentInChildren<SetActiveNomer>(true) != nullptr,
                              body->gameObject().GetComponent<BoxCollider>()->size(),
                              body->appliedColor};
  }
  return built;
}

// Nothing of a car comes from where it stands in the catalogue: with the list turned round, and
// every other car leaving its size and paint to the builder, each car is built the same.
TEST(CarModels, EachCarIsBuiltTheSameWhereverItStandsInTheCatalogue) {
  std::ifstream file(std::filesystem::path(CC_CONTENT_DIR) / CarCatalogue::kFileName);
  Json catalogue = ParseJson(std::string(std::istreambuf_iterator<char>(file), {})).value();
  Json& cars = catalogue["cars"];
  // Cars 0, 2, 4 and so on lose their own looks and get them from the builder, where a dependence
  // on position would show.
  for (std::size_t i = 0; i < cars.size(); i += 2) {
    cars[i].erase("size");
    cars[i].erase("color");
  }
  const std::map<std::string, BuiltCar> inOrder = KitBuiltFrom(catalogue);
  std::reverse(cars.begin(), cars.end());
  const std::map<std::string, BuiltCar> turned = KitBuiltFrom(catalogue);
  // Guards the comparison below: two maps missing the same cars would still be equal.
  ASSERT_EQ(inOrder.size(), cars.size());
  EXPECT_EQ(turned, inOrder);

  int police = 0, front = 0;
  std::set<std::tuple<bool, bool, bool, bool>> partSets;
  std::set<std::tuple<float, float, float, float, float, float>> looks;
  for (const auto& [name, car] : inOrder) {
    police += car.police ? 1 : 0;
    front += car.frontDriven ? 1 : 0;
    // Four yes-or-no parts allow 16 combinations, of which the cars are expected to use four.
    partSets.insert({car.bodyKit, car.rearLights, car.frontLights, car.plateHolder});
    looks.insert({car.size.x, car.size.y, car.size.z, car.paint.r, car.paint.g, car.paint.b});
  }
  // These counts describe the shipped catalogue and have to change with it.
  EXPECT_EQ(police, 3) << "the Tahoe, Nexia and Lacetti police cars";
  EXPECT_EQ(front, 25);
  EXPECT_FALSE(inOrder.at("Damas").frontDriven) << "the Damas drives its rear wheels";
  EXPECT_TRUE(inOrder.at("Matiz").frontDriven) << "the Matiz its front ones";
  EXPECT_EQ(partSets.size(), 4u) << "the cars come with each of the four sets of parts";
  // Looks made by the builder may coincide, so up to three repeats are accepted; the untouched
  // catalogue allows none.
  EXPECT_GE(looks.size(), cars.size() - 3) << "cars without looks of their own still look apart";
}

TEST(CarModels, TuningPriceListRejectsBrokenFilesAndScalesByTheCarsClass) {
  // In turn: empty text, no object at the top, slots that are no list, a slot without an id, a
  // slot without variants, a negative price, a negative factor and a fallback price that is no
  // number.
  for (const char* text : {"", "[]", R"({"slots":{}})", R"({"slots":[{"variants":[{"price":1}]}]})",
                           R"({"slots":[{"id":"a","variants":[]}]})", R"({"slots":[{"id":"a","variants":[{"price":-1}]}]})",
                           R"({"slots":[],"priceClasses":[{"factor":-2}]})", R"({"slots":[],"fallbackPrice":"x"})"})
    EXPECT_FALSE(TuningPriceList::Parse(text).ok()) << text;

  // Cars priced up to 100 use factor 1; the class without a limit takes the dearer ones at 1.5.
  const auto list = TuningPriceList::Parse(
      R"({"priceClasses":[{"upToCarPrice":100,"factor":1},{"factor":1.5}],"slots":[{"id":"a","variants":[{"price":0}]}]})");
  ASSERT_TRUE(list.ok()) << list.error();
  // The limit is inclusive: a car at exactly 100 still pays the plain price.
  EXPECT_EQ(list.value().PriceFor(2'500'000, 100), 2'500'000);
  // 2,530,000 * 1.5 = 3,795,000, which rounds to 3,800,000.
  EXPECT_EQ(list.value().PriceFor(2'530'000, 101), 3'800'000) << "scaled and rounded to a hundred thousand";
  // 2,000,000,000 * 1.5 is 3,000,000,000, more than a 32-bit integer holds, so it stops at the
  // largest value.
  EXPECT_EQ(list.value().PriceFor(2'000'000'000, 101), INT32_MAX) << "kept within a single item's price";
  EXPECT_EQ(list.value().PriceFor(-5, 0), 0);
}

// What the garage leaves behind: a part fitted on car 3 and a new paint for it.
void FitPartsAndPaint(EngineHarness& h, const std::string& carName) {
  // The main menu is loaded first because the record is reached through Manager::Instance().
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.Step(kStep);
  Datas& record = *Manager::Instance()->myData;
  // Each entry names the car, the slot and the variant's index, so the parts belong to this car
  // only.
  record.installedTuningParts->emplace_back(carName, "spoiler", 3);
  record.installedTuningParts->emplace_back(carName, "front_lights", 2);
  Manager::Instance()->SaveData();
  CustomizationLoadout loadout;
  loadout.paint = {0.1f, 0.8f, 0.2f, 1};
  // The paint is stored apart from the parts, under a key made of the prefix and the car's name.
  PlayerPrefs::SetString(std::string(CustomizationApplier::kLoadoutKeyPrefix) + carName, loadout.ToJsonText());
  // Must be the index of the car named in carName; the caller takes the name from the kit's car 3.
  PlayerPrefs::SetInt(CarShowroom::kSelectedCarKey, 3);
}

// Checks the recorded index as well as the objects, since a right index alone would not prove that
// the part is seen.
void ExpectTuned(const CarController* car, const std::string& where) {
  ASSERT_NE(car, nullptr) << where;
  CarTuningVisualController* tuning = Tuning(car->gameObject());
  ASSERT_NE(tuning, nullptr) << where;
  EXPECT_EQ(tuning->GetCurrentIndex("spoiler"), 3) << where;
  EXPECT_EQ(tuning->GetCurrentIndex("front_lights"), 2) << where;
  EXPECT_TRUE((*tuning->GetSlot("spoiler")->variants)[3]->activeSelf()) << where;
  // The stock part has to be switched off, or both spoilers would show at once.
  EXPECT_FALSE((*tuning->GetSlot("spoiler")->variants)[0]->activeSelf()) << where;
  const auto* body = car->gameObject().GetComponentInChildren<CarBodyPaint>();
  ASSERT_NE(body, nullptr);
  // Reads the colour from the material in use on the renderer, not from the saved loadout.
  EXPECT_EQ(body->paintedRenderer()->sharedMaterial()->color(), (Color{0.1f, 0.8f, 0.2f, 1})) << where;
}

TEST(CarModels, TheGarageAndTheMapShowTheChosenCarWithItsFittedPartsAndPaint) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  const std::string name = VehicleKit::Get().cars()[3].displayName;
  FitPartsAndPaint(h, name);

  SceneManager::LoadScene(scene_names::kGarage);
  // The new scene is not there when LoadScene returns; a few frames let it load and set up its
  // car.
  h.StepFrames(3, kStep);
  ASSERT_EQ(SceneManager::ActiveSceneName(), scene_names::kGarage);
  ASSERT_NE(PlayerCar(), nullptr);
  // Instantiating a model adds "(Clone)" to its name, so this is a copy of the kit's car and not
  // the model itself.
  EXPECT_EQ(PlayerCar()->gameObject().name(), name + "(Clone)") << "the garage shows the chosen car";
  EXPECT_FALSE(PlayerCar()->canControl) << "it is not driven in the garage";
  ExpectTuned(PlayerCar(), "garage");
  EXPECT_NE(GameObject::Find("Category_spoiler"), nullptr) << "a browser per slot of the car";

  // Nothing is fitted again in between, so the map has to restore the parts and the paint from
  // what was saved.
  SceneManager::LoadScene(scene_names::kMap);
  h.StepFrames(3, kStep);
  ASSERT_EQ(SceneManager::ActiveSceneName(), scene_names::kMap);
  ASSERT_NE(PlayerCar(), nullptr);
  EXPECT_EQ(PlayerCar()->gameObject().name(), name + "(Clone)") << "the map drives the same car";
  // The same car is locked in the garage and has to be drivable here.
  EXPECT_TRUE(PlayerCar()->canControl);
  ExpectTuned(PlayerCar(), "map");
}

}  // namespace
}  // namespace cc
