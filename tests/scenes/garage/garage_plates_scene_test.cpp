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

constexpr double kStep = 0.02;

void Press(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->GetComponent<Button>()->Click();
}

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
  ASSERT_TRUE(editor->currentPlateController) << "the car reached the editor's volume";
  EXPECT_EQ(editor->currentPlateController->name(), "Damas_Nomer");
  EXPECT_EQ(editor->currentLetterController->name(), "Damas_NomerBukva");
  EXPECT_EQ(editor->_regionObject->name(), "Damas_NomerRegion");
  ASSERT_TRUE(editor->currentPlateController->frontPlateParent);
  EXPECT_EQ(GameObject::Find("PlateText")->GetComponent<Text>()->text, "01 | A 000 AA");

  // The rear view brings the camera close behind the plate, and back.
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  const Vector3 garageView = camera->transform().position();
  const Vector3 plate = GameObject::Find("PlateStation")->transform().position();
  Press("RearPlateView");
  EXPECT_LT((camera->transform().position() - plate).Magnitude(), 2.0f);
  EXPECT_GT(Vector3::Dot(camera->transform().forward(), Vector3{0, 0, 1}), 0.7f);
  Press("RearPlateView");
  EXPECT_EQ(camera->transform().position(), garageView);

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
  EXPECT_EQ(digits->GetDigits(), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(digits->digitRenderers[2]->sprite->name, "PlateDigit_1");
  EXPECT_FLOAT_EQ(digits->GetPositions()[0].x, -2.43f);
  EXPECT_EQ(FindObjectOfType<UZBBukva>()->GetDigits()[2], 1);
  EXPECT_TRUE(digits->frontPlateParent);
}

TEST(GaragePlates, KitModelsCarryPlatesAndSomeCarryEveryKindOfPart) {
  EngineHarness h;
  RegisterGameCars();
  VehicleKit& kit = VehicleKit::Get();
  ASSERT_GT(kit.carCount(), 4);
  for (int i = 0; i < kit.carCount(); ++i) {
    GameObject& model = *kit.cars()[static_cast<std::size_t>(i)].model;
    const std::string name = kit.cars()[static_cast<std::size_t>(i)].displayName;
    auto* digits = model.GetComponentInChildren<UzbDigit>(true);
    ASSERT_NE(digits, nullptr) << name;
    EXPECT_NE(&digits->gameObject(), &model) << "plate controllers stay off the car's root";
    EXPECT_EQ(digits->name(), name + "_Nomer");
    EXPECT_NE(model.GetComponentInChildren<UZBBukva>(true), nullptr);
    EXPECT_NE(model.GetComponentInChildren<RegionalPlateController>(true), nullptr);
  }
  GameObject& first = *kit.cars()[0].model;
  EXPECT_NE(first.GetComponentInChildren<OblisovkaTuning>(true), nullptr);
  EXPECT_NE(first.GetComponentInChildren<BackLightScript>(true), nullptr);
  EXPECT_NE(first.GetComponentInChildren<frontLightsScripts>(true), nullptr);
  EXPECT_NE(first.GetComponentInChildren<SetActiveNomer>(true), nullptr);
  EXPECT_EQ(first.GetComponentInChildren<OblisovkaTuning>(true)->oblisovkaS.size(), 3u);
}

}  // namespace
}  // namespace cc
