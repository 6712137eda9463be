// The garage's customisation menu as the scene builds it: what the catalogue car offers, one panel
// at a time, the drawn picker painting the car, and an unpaid preview left behind on exit.
#include <gtest/gtest.h>

#include <string>

#include "garage/body_paint_upgrade.h"
#include "garage/tuning_shop_session.h"
#include "platform/desktop/ui_headless_driver.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// The tests load the real garage scene, press its buttons by object name, and read results from
// the live objects. SetUp brings the scene up before each test, and Press clicks one button and
// then runs a frame so the menu can react. The second test follows one colour from a click in the
// picker, through the shop session and the body material, to the loadout kept in PlayerPrefs after
// Exit.
constexpr double kStep = 0.02;

// Null means either that no object was found or that it has no such component, so the result needs
// a check before use.
template <class T>
T* Named(const char* name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Reads the first material of the body renderer, so it gives the colour on show, including a
// preview nobody has paid for. It needs an active player vehicle.
Color BodyColor() {
  CarController* car = VehicleRegistry::Instance()->activePlayerVehicle.get();
  return car->gameObject().GetComponentInChildren<BodyPaintUpgrade>()->bodyRenderer->materials()[0]->color();
}

class GaragePaintSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameScenes(h.engine());
    RegisterGameCars();
    SceneManager::LoadScene(scene_names::kGarage);
    h.StepFrames(3, kStep);
  }
  // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
  void Press(const char* name) {
    Button* button = Named<Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->Click();
    h.Step(kStep);
  }
  EngineHarness h;
};

TEST_F(GaragePaintSceneTest, TheCarsCategoriesOpenOneAtATime) {
  for (const char* shown : {"PaintCategory", "RimColorCategory", "WheelSizeCategory", "UpgradesCategory"})
    EXPECT_NE(GameObject::Find(shown), nullptr) << shown;
  EXPECT_EQ(GameObject::Find("PaintPanel"), nullptr) << "no panel open on entering";
  Press("PaintCategory");
  EXPECT_NE(GameObject::Find("PaintPanel"), nullptr);
  Press("WheelSizeCategory");
  EXPECT_EQ(GameObject::Find("PaintPanel"), nullptr);
  EXPECT_NE(GameObject::Find("WheelSizePanel"), nullptr);
  // Pure green marks the category whose panel is open, and the mark has to leave the one opened
  // before.
  EXPECT_EQ(Named<Image>("WheelSizeCategory")->color, Color(0, 1, 0, 1));
  EXPECT_NE(Named<Image>("PaintCategory")->color, Color(0, 1, 0, 1));
}

TEST_F(GaragePaintSceneTest, ThePlayersPressInThePickerPaintsTheCarAndAnUnpaidPaintIsLeftOnExit) {
  const Color entered = BodyColor();
  Press("PaintCategory");
  ColorPicker* picker = Named<ColorPicker>("BodyColorPicker");
  ASSERT_NE(picker, nullptr);
  const ScreenRect area = picker->GetComponent<RectTransform>()->ScreenRectangle();
  UiHeadlessDriver ui;
  // Low in the colour square (it fills the picker's top): a dark colour, unlike any factory paint.
  const float top = 720 - (area.yMin + area.height);
  // The rectangle counts y up from the bottom, the click counts it down from the top of a 720-high
  // screen. With yMin 100 and height 500 the upper edge is 720 - 600 = 120, so the click lands at
  // y 260.
  ui.Click({area.xMin + 12, top + 140});
  h.Step(kStep);
  auto* session = FindObjectOfType<TuningShopSession>();
  ASSERT_TRUE(session->HasEntry("paint"));
  EXPECT_EQ(BodyColor(), picker->color());
  EXPECT_NE(BodyColor(), entered);

  // The key is fetched before Exit because the lookup goes through the active car.
  const std::string key = VehicleRegistry::Instance()->activePlayerVehicle->gameObject()
                              .GetComponentInChildren<CustomizationApplier>()->storageKey();
  Press("Exit");
  h.StepFrames(3, kStep);
  auto stored = CustomizationLoadout::FromJsonText(PlayerPrefs::GetString(key));
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.value().paint, entered) << "the colour the car had on entering is stored again";
}

}  // namespace
}  // namespace cc
