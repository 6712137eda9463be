// The garage's plate editor and part panels as the game builds them, and the same plate on the
// car placed in the map.
#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "plates/plate_preview_text.h"
#include "plates/regional_plate_controller.h"
#include "plates/step_variant.h"
#include "plates/tuning_manager.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"
#include "plates/variant_shop_panel.h"
#include "progress/manager.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// The tests press the garage's buttons by name and read the outcome from the plate label, the
// plate components, the player's money and PlayerPrefs. Each one owns its harness; within a test,
// loading a scene again plays a later visit, and what was stored earlier is still there. Clicks do
// not advance time, so a test steps frames itself wherever the label or the region's pause needs
// them. The last test loads no scene and inspects the kit's car models directly.
constexpr double kStep = 0.02;

// Runs the click at once without stepping a frame. A failed ASSERT ends only this helper, not the
// test that called it.
void Press(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->GetComponent<Button>()->Click();
}

// Five frames of 0.02 s give the scene 0.1 s to settle; in the garage the car has to reach the
// editor's volume in that time.
void Open(EngineHarness& h, const char* scene) {
  ASSERT_TRUE(h.LoadScene(scene));
  h.StepFrames(5, kStep);
}

TEST(GaragePlates, TheEditorTakesTheCarsPlateAndABoughtPlateRidesOnTheMapCar) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  Open(h, scene_names::kGarage);

  auto* editor = FindObjectOfType<TuningManager>();
  ASSERT_NE(editor, nullptr);
  // The editor holds no plate of its own: these controllers belong to the car, which is why their
  // names start with the car's.
  ASSERT_TRUE(editor->currentPlateController) << "the car reached the editor's volume";
  EXPECT_EQ(editor->currentPlateController->name(), "Damas_Nomer");
  EXPECT_EQ(editor->currentLetterController->name(), "Damas_NomerBukva");
  EXPECT_EQ(editor->_regionObject->name(), "Damas_NomerRegion");
  ASSERT_TRUE(editor->currentPlateController->frontPlateParent);
  EXPECT_EQ(GameObject::Find("PlateText")->GetComponent<Text>()->text, "01 | A 000 AA");

  // The rear view brings the camera close behind the plate, and back.
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  // The garage view is kept so that the second press can be checked against it.
  const Vector3 garageView = camera->transform().position();
  const Vector3 plate = GameObject::Find("PlateStation")->transform().position();
  Press("RearPlateView");
  h.StepFrames(10, kStep);  // the orbit camera does not take it back
  EXPECT_LT((camera->transform().position() - plate).Magnitude(), 2.0f);
  // A dot product above 0.7 allows the view to be about 45 degrees off the +Z axis.
  EXPECT_GT(Vector3::Dot(camera->transform().forward(), Vector3{0, 0, 1}), 0.7f);
  Press("RearPlateView");
  // Exact equality holds only because no frame has run since the press; once the orbit moves
  // again, the check below allows half a unit of drift.
  EXPECT_EQ(camera->transform().position(), garageView);
  h.StepFrames(10, kStep);
  EXPECT_LT((camera->transform().position() - garageView).Magnitude(), 0.5f) << "orbiting again";

  // The digits go from 000 to 001. The raised letter has index 2, yet the UR layout writes it
  // first, which gives "001 BAA".
  Press("DigitUp2");
  Press("LetterUp2");
  Press("UR");
  h.Step(kStep);
  EXPECT_EQ(GameObject::Find("PlateText")->GetComponent<Text>()->text, "01 | 001 BAA");
  Press("PlateBuy");
  EXPECT_TRUE(h.HasLog("Номер сохранён."));

  Open(h, scene_names::kMap);
  auto* digits = FindObjectOfType<UzbDigit>();
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->name(), "Damas_Nomer");
  // The map's car is a new object, so these digits can only have come from what the purchase
  // stored.
  EXPECT_EQ(digits->GetDigits(), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(digits->digitRenderers[2]->sprite->name, "PlateDigit_1");
  EXPECT_FLOAT_EQ(digits->GetPositions()[0].x, -2.43f);
  EXPECT_EQ(FindObjectOfType<UZBBukva>()->GetDigits()[2], 1);
  EXPECT_TRUE(digits->frontPlateParent);
}

// A bought plate is what every later roll-back returns to: a cancel, a refused purchase and
// leaving the garage with unbought edits all bring back the paid region and digits, never the
// plate from before the purchase.
TEST(GaragePlates, ABoughtPlateIsWhatLaterCancelsRefusalsAndExitsReturnTo) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  Open(h, scene_names::kGarage);
  // The region is stored per plate object: a common prefix followed by the name of the region
  // object.
  const std::string regionKey = std::string(RegionalPlateController::kIndexKey) + "Damas_NomerRegion";
  Manager::Instance()->myData->moneyFinance = 5000;
  // These helpers look their objects up on every call, so they stay usable after the garage is
  // loaded a second time below.
  auto plateText = [] { return GameObject::Find("PlateText")->GetComponent<Text>()->text; };
  auto digits = [] { return FindObjectOfType<UzbDigit>()->GetDigits(); };
  auto region = [] { return FindObjectOfType<RegionalPlateController>()->currentRegionalIndex; };
  auto frontDigit2 = [] {
    UzbDigit* plate = FindObjectOfType<UzbDigit>();
    // Takes the third sprite under the front plate as its last digit; comparing sprite names shows
    // whether that plate was rebuilt.
    return plate->frontPlateParent->GetComponentsInChildren<SpriteRenderer>()[2]->sprite->name;
  };

  Press("DigitUp2");
  h.Step(0.2);  // the region's step pause
  Press("RegionUp");
  Press("PlateBuy");
  // One price of 1500 covers the digit and the region together: 5000 - 1500 = 3500.
  ASSERT_EQ(Manager::Instance()->myData->moneyFinance, 3500);
  ASSERT_EQ(PlayerPrefs::GetInt(regionKey), 1);
  h.Step(kStep);
  const std::string bought = plateText();
  // Region index 1 reads "10" on the plate, while index 0 read "01".
  ASSERT_EQ(bought, "10 | A 001 AA");
  const std::string boughtFront = frontDigit2();

  // Cancel after the purchase.
  Press("DigitUp0");
  Press("FZ");
  h.Step(0.2);
  Press("RegionUp");
  Press("PlateCancel");
  h.Step(kStep);
  // The cancelled edits had moved the region past index 1 and raised the first digit, so both must
  // come back.
  EXPECT_EQ(PlayerPrefs::GetInt(regionKey), 1);
  EXPECT_EQ(region(), 1);
  EXPECT_EQ(digits(), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(plateText(), bought);
  EXPECT_EQ(frontDigit2(), boughtFront) << "the front plate is made from the bought digits";

  // A purchase refused for lack of money.
  Manager::Instance()->myData->moneyFinance = 10;
  Press("DigitUp1");
  h.Step(0.2);
  Press("RegionUp");
  // With 10 in hand the price of 1500 cannot be met, and the refusal has to undo the digit and the
  // region alike.
  Press("PlateBuy");
  h.Step(kStep);
  EXPECT_EQ(PlayerPrefs::GetInt(regionKey), 1);
  EXPECT_EQ(region(), 1);
  EXPECT_EQ(digits(), (std::vector<std::int32_t>{0, 0, 1}));

  // Leaving with an unbought edit, then coming back.
  h.Step(0.2);
  Press("RegionUp");
  Press("DigitUp0");
  Press("Exit");
  // Exit gets a few frames to take effect before the garage is opened again.
  h.StepFrames(3, kStep);
  Open(h, scene_names::kGarage);
  EXPECT_EQ(PlayerPrefs::GetInt(regionKey), 1);
  EXPECT_EQ(region(), 1);
  EXPECT_EQ(digits(), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(plateText(), bought);
}

// The layout buttons mark the layout the plate has, and a later visit arranges the editor for a
// bought UR plate instead of the FZ layout of a new one.
TEST(GaragePlates, TheLayoutButtonsMarkThePlatesLayoutAndALaterVisitKeepsABoughtUR) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  Open(h, scene_names::kGarage);
  Manager::Instance()->myData->moneyFinance = 5000;
  // Gives the clear colour when the object has no Image, instead of reading through null.
  auto tint = [](const char* name) {
    const Image* image = GameObject::Find(name)->GetComponent<Image>();
    return image != nullptr ? image->color : Color::Clear();
  };
  auto at = [](const char* name) { return GameObject::Find(name)->transform().localPosition(); };
  auto plateText = [] { return GameObject::Find("PlateText")->GetComponent<Text>()->text; };
  EXPECT_EQ(tint("FZ"), TuningManager::kChosenLayoutTint) << "a new plate is FZ";
  EXPECT_EQ(tint("UR"), TuningManager::kOtherLayoutTint);

  Press("UR");
  EXPECT_EQ(tint("UR"), TuningManager::kChosenLayoutTint);
  EXPECT_EQ(tint("FZ"), TuningManager::kOtherLayoutTint);
  Press("PlateBuy");

  Open(h, scene_names::kGarage);
  // UR puts the digits before the letters, so their buttons sit at x -64; FZ has them at +64.
  EXPECT_EQ(at("DigitHolder"), (Vector3{-64, 19, 0})) << "the digit buttons follow the bought UR digits";
  EXPECT_EQ(at("LetterUp2"), (Vector3{183, 410, 0}));
  EXPECT_EQ(tint("UR"), TuningManager::kChosenLayoutTint);
  Press("FZ");
  h.Step(kStep);
  EXPECT_EQ(tint("FZ"), TuningManager::kChosenLayoutTint);
  EXPECT_EQ(at("DigitHolder"), (Vector3{64, 19, 0}));
  EXPECT_EQ(plateText(), "01 | A 000 AA");
  // FZ was only tried on and not paid for, so the cancel goes back to UR.
  Press("PlateCancel");
  EXPECT_EQ(tint("UR"), TuningManager::kChosenLayoutTint) << "the cancel marks the bought layout again";
}

// A bought body kit is not offered for sale again on a later visit; another one is.
TEST(GaragePlates, TheBodyKitOnTheCarIsNotOfferedForSale) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  Open(h, scene_names::kGarage);
  Manager::Instance()->myData->moneyFinance = 5000;
  // Searches from the panel's transform so that a hidden Buy is still found and its active flag
  // can be read.
  auto kitButton = [](const char* name) -> GameObject& {
    return GameObject::Find("BodyKitPanel")->transform().Find(name)->gameObject();
  };
  EXPECT_FALSE(kitButton("Buy").activeSelf()) << "the kit on the car is the bought one";
  kitButton("Up").GetComponent<Button>()->Click();
  ASSERT_TRUE(kitButton("Buy").activeSelf());
  kitButton("Buy").GetComponent<Button>()->Click();
  // The second kit costs 2000: 5000 - 2000 = 3000.
  EXPECT_EQ(Manager::Instance()->myData->moneyFinance, 3000);

  Open(h, scene_names::kGarage);
  EXPECT_EQ(FindObjectOfType<OblisovkaTuning>()->currentOb, 1);
  EXPECT_FALSE(kitButton("Buy").activeSelf()) << "owned: no \"Купить 2000\" for it";
  // Kit 0 counted as bought on the first visit, but with kit 1 on the car it is for sale again:
  // ownership follows the last kit bought, not every kit ever owned.
  kitButton("Down").GetComponent<Button>()->Click();
  EXPECT_TRUE(kitButton("Buy").activeSelf());
  kitButton("Up").GetComponent<Button>()->Click();
  EXPECT_FALSE(kitButton("Buy").activeSelf());
}

// Works on the kit's models without a scene. Every car must carry the three plate controllers; the
// other parts are required of the first car alone.
TEST(GaragePlates, KitModelsCarryPlatesAndSomeCarryEveryKindOfPart) {
  EngineHarness h;
  RegisterGameCars();
  VehicleKit& kit = VehicleKit::Get();
  // Also guarantees that the first car read after the loop exists.
  ASSERT_GT(kit.carCount(), 4);
  for (int i = 0; i < kit.carCount(); ++i) {
    GameObject& model = *kit.cars()[static_cast<std::size_t>(i)].model();
    const std::string name = kit.cars()[static_cast<std::size_t>(i)].displayName;
    // Passing true includes inactive children, so parts that start switched off are found too.
    auto* digits = model.GetComponentInChildren<UzbDigit>(true);
    ASSERT_NE(digits, nullptr) << name;
    EXPECT_NE(&digits->gameObject(), &model) << "plate controllers stay off the car's root";
    // The plate object is named after the car: "Damas" gives "Damas_Nomer".
    EXPECT_EQ(digits->name(), name + "_Nomer");
    EXPECT_NE(model.GetComponentInChildren<UZBBukva>(true), nullptr);
    EXPECT_NE(model.GetComponentInChildren<RegionalPlateController>(true), nullptr);
  }
  GameObject& first = *kit.cars()[0].model();
  EXPECT_NE(first.GetComponentInChildren<OblisovkaTuning>(true), nullptr);
  EXPECT_NE(first.GetComponentInChildren<BackLightScript>(true), nullptr);
  EXPECT_NE(first.GetComponentInChildren<frontLightsScripts>(true), nullptr);
  EXPECT_NE(first.GetComponentInChildren<SetActiveNomer>(true), nullptr);
  // Three kits, so the valid kit indices run from 0 to 2.
  EXPECT_EQ(first.GetComponentInChildren<OblisovkaTuning>(true)->oblisovkaS.size(), 3u);
}

}  // namespace
}  // namespace cc
