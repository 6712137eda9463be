// A car model fitted with its plate and parts: what the garage, the map and the kit's car list get.
#include "plates/car_plates_and_kits.h"

#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "plates/plate_images.h"
#include "plates/plate_preview_text.h"
#include "plates/regional_plate_controller.h"
#include "plates/step_variant.h"
#include "plates/tuning_bukva.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"
#include "platform/physics/physics.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

// Fits bare root objects through AttachPlatesAndKits and checks the plates, step-through parts and
// save keys that result. A test starts an EngineHarness before calling FittedCar, because game
// objects are created in the current engine run, and then steps frames so the attached components
// wake before they are read. The root is called name + "Root", while the save name stays bare, so
// part names and preference keys grow from the latter: "Matiz" gives "Matiz_NomerBukva". One test
// then binds a garage panel to a fitted plate by handing it the plate's collider directly.
GameObject* FittedCar(const std::string& name, int variety) {
  GameObject* car = GameObject::Create(name + "Root");
  CarKitFitting fitting;
  fitting.saveName = name;
  fitting.variety = variety;
  AttachPlatesAndKits(*car, fitting);
  return car;
}

TEST(CarPlatesAndKits, APlateWakesCleanShowsTheFactoryPlateAndCopiesItToTheFront) {
  EngineHarness h;
  GameObject* car = FittedCar("Nexia", 0);
  // Frames must pass before frontPlateParent is read below, and any error logged while the
  // components wake shows up in the loop that follows.
  h.StepFrames(3);
  for (const LogEntry& line : h.Logs()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  auto* digits = car->GetComponentInChildren<UzbDigit>();
  auto* letters = car->GetComponentInChildren<UZBBukva>();
  auto* region = car->GetComponentInChildren<RegionalPlateController>();
  ASSERT_TRUE(digits && letters && region);
  // The object name ends up in the preference keys, as in "Harf_0_Matiz_NomerBukva", so changing a
  // suffix would leave plates stored under the old name unread.
  EXPECT_EQ(digits->name(), "Nexia_Nomer");
  EXPECT_EQ(letters->name(), "Nexia_NomerBukva");
  EXPECT_EQ(region->name(), "Nexia_NomerRegion");
  EXPECT_NE(&digits->gameObject(), car);
  // A collider on the plate finds all three controllers among its parents.
  GameObject* sensor = digits->plateSensor.get();
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->GetComponentInParent<RegionalPlateController>(), region);
  EXPECT_FALSE(sensor->GetComponent<BoxCollider>()->enabled()) << "only the garage switches it on";

  // Nothing is stored for this car, so it shows the first pictures: region 01, digits 000, letters
  // AAA. The factory layout puts one letter before the digits and two after them.
  EXPECT_EQ(PlatePreviewText::Describe(digits, letters, region), "01 | A 000 AA");
  EXPECT_EQ(digits->digitRenderers[0]->sprite, PlateImages::Get().digits[0]);
  ASSERT_TRUE(digits->frontPlateParent);
  const auto front = digits->frontPlateParent->GetComponentsInChildren<SpriteRenderer>(true);
  ASSERT_GE(front.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)  // the digit cells lead the plate's hierarchy
    EXPECT_EQ(front[k]->transform().localPosition(), digits->GetPositions()[k]);
  // The front copy faces forward at the car's front.
  EXPECT_GT(digits->frontPlateParent->transform().position().z, 0);
  EXPECT_NEAR(digits->frontPlateParent->transform().forward().z, -1.0f, 1e-4f);

  // Digits and letters each keep their own positions, so both need the switch before the
  // description reads as three digits followed by three letters.
  digits->ChangePosUR();
  letters->ChangePosUR();
  EXPECT_EQ(PlatePreviewText::Describe(digits, letters, region), "01 | 000 AAA");
  // The cells in front were collected before the switch, so this also shows that the existing copy
  // is moved in place.
  EXPECT_EQ(front[0]->transform().localPosition().x, -2.43f);
}

TEST(CarPlatesAndKits, EveryVarietyHasItsPartsWithVisibleVariants) {
  EngineHarness h;
  for (int variety = 0; variety < 4; ++variety) {
    GameObject* car = FittedCar("Car" + std::to_string(variety), variety);
    h.Step();
    // The flags are the expectation in both directions: a part marked false must be missing, and
    // the search includes inactive objects so that a hidden part is not taken for a missing one.
    const CarPartSet parts = PartsOfVariety(variety);
    EXPECT_EQ(car->GetComponentInChildren<OblisovkaTuning>(true) != nullptr, parts.bodyKit) << variety;
    EXPECT_EQ(car->GetComponentInChildren<BackLightScript>(true) != nullptr, parts.rearLights) << variety;
    EXPECT_EQ(car->GetComponentInChildren<frontLightsScripts>(true) != nullptr, parts.frontLights) << variety;
    EXPECT_EQ(car->GetComponentInChildren<SetActiveNomer>(true) != nullptr, parts.plateHolder) << variety;
    // The part kinds share the StepVariant base, so one search from the car's root covers them and
    // leaves out the cars of earlier rounds.
    for (StepVariant* kind : car->GetComponentsInChildren<StepVariant>(true)) {
      ASSERT_EQ(kind->VariantCount(), 3);
      // The key is a prefix followed by the object's name. A count of exactly three is asserted
      // first because index 2 is read below.
      EXPECT_EQ(kind->SaveKey(), kind->currentString + kind->name());
      // Variants past the first are seen: they hold drawn parts.
      EXPECT_FALSE(kind->oblisovkaS[2]->GetComponentsInChildren<MeshRenderer>(true).empty()) << kind->SaveKey();
      // With nothing stored the first variant is the one shown.
      EXPECT_TRUE(kind->oblisovkaS[0]->activeSelf());
      EXPECT_FALSE(kind->oblisovkaS[2]->activeSelf());
    }
  }
  int all = 0;
  for (int variety = 0; variety < 4; ++variety) {
    const CarPartSet parts = PartsOfVariety(variety);
    // A bool adds 0 or 1, so this counts the varieties that carry all four parts; the check after
    // the loop needs at least one.
    all += parts.bodyKit && parts.rearLights && parts.frontLights && parts.plateHolder;
    // Whatever car the player takes into the garage, a body kit and some lights are for sale.
    EXPECT_TRUE(parts.bodyKit && (parts.rearLights || parts.frontLights)) << variety;
  }
  EXPECT_GE(all, 1);
}

TEST(CarPlatesAndKits, TheLettersPanelStepsTheLettersOfTheCarInItsVolumeWithoutStoring) {
  EngineHarness h;
  GameObject* car = FittedCar("Matiz", 1);
  h.Step();
  GameObject* panelObject = GameObject::Create("LettersPanel");
  auto* panel = panelObject->AddComponent<TuningBukva>();
  for (int i = 0; i < 3; ++i) {
    panel->incrementButtons.emplace_back(GameObject::Create("Up" + std::to_string(i))->AddComponent<Button>());
    panel->decrementButtons.emplace_back(GameObject::Create("Down" + std::to_string(i))->AddComponent<Button>());
  }
  panel->URnomer = GameObject::Create("UR")->AddComponent<Button>();
  panel->FZnomer = GameObject::Create("FZ")->AddComponent<Button>();
  auto* letters = car->GetComponentInChildren<UZBBukva>();
  // The panel is given a collider, not a controller, and has to find the letters from it.
  auto* sensor = letters->GetComponentInChildren<BoxCollider>(true);
  panel->OnTriggerEnter(*sensor);
  panel->OnTriggerEnter(*sensor);  // binding twice does not stack the actions
  panel->incrementButtons[1]->Click();
  panel->decrementButtons[0]->Click();
  // One click each: the second letter goes from 0 to 1, and the first wraps from 0 to 25. Stacked
  // actions would have given 24 and 2.
  EXPECT_EQ(letters->GetDigits(), (std::vector<std::int32_t>{25, 1, 0}));
  panel->URnomer->Click();
  EXPECT_EQ(letters->GetLetterPos(), (Vector3{1.4f, -0.01f, -0.04f}));
  // The third letter's buttons follow it across the plate: x is 183 in the UR layout and -183 in
  // the FZ one.
  EXPECT_EQ(panel->incrementButtons[2]->transform().localPosition(), (Vector3{183, 410, 0}));
  panel->FZnomer->Click();
  EXPECT_EQ(panel->decrementButtons[2]->transform().localPosition(), (Vector3{-183, -288, 0}));
  // Clicks and layout changes stay on the plate and leave the store without a key.
  EXPECT_FALSE(PlayerPrefs::HasKey("Harf_0_Matiz_NomerBukva"));
  // Leaving unbinds the buttons, so the click that follows must not take the second letter from 1
  // to 2.
  panel->OnTriggerExit();
  panel->incrementButtons[1]->Click();
  EXPECT_EQ(letters->GetDigits()[1], 1);
}

}  // namespace
}  // namespace cc
