// The player's presses and typing on the drawn UI reach the widget models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/ui/full_screen_panel.h"
#include "platform/ui/ui.h"
#include "platform/desktop/ui_headless_driver.h"

namespace cc {
namespace {

// A control centred at (x, y) window pixels from the top-left of a 1280 x 720 window.
template <class Widget>
Widget* Place(GameObject& canvas, const char* name, float x, float y) {
  // A RectTransform is added before the widget, so the control already has its place and size when
  // the widget component arrives.
  GameObject* object = GameObject::Create(name);
  object->transform().SetParent(&canvas.transform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  // The rect counts y up from the bottom while the tests count it down from the top, hence the
  // flip: y = 200 is stored as 520. With the size below, a control at (300, 200) covers x 200 to
  // 400 and y 180 to 220.
  rect->anchoredPosition = {x, 720 - y};
  rect->sizeDelta = {200, 40};
  return object->AddComponent<Widget>();
}

// A click on the drawn UI does not run the listener at once. It waits for the engine's next step,
// so the counts are checked both before and after h.Step.
TEST(DesktopUiInput, PressingAButtonClicksItOnceAndOnlyWhenUsable) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* play = Place<Button>(*canvas, "Play", 300, 200);
  auto* locked = Place<Button>(*canvas, "Locked", 300, 300);
  locked->setInteractable(false);
  int plays = 0;
  int lockedPresses = 0;
  play->onClick.AddListener([&] { ++plays; });
  locked->onClick.AddListener([&] { ++lockedPresses; });
  UiHeadlessDriver ui;

  const UiPointerState overPlay = ui.Click({300, 200});
  EXPECT_TRUE(overPlay.overWidget) << "the game does not also get this click";
  EXPECT_EQ(plays, 0) << "the press reaches the game inside its next frame";
  h.Step(0.02f);
  EXPECT_EQ(plays, 1);

  // Both clicks go in before a single step, so that one frame would reveal a stray count from
  // either the locked button or the empty spot.
  ui.Click({300, 300});
  ui.Click({900, 600});  // empty screen
  // One more UI frame without a press reads the pointer state while the pointer rests over empty
  // screen.
  const UiPointerState overNothing = ui.Frame();
  EXPECT_FALSE(overNothing.overWidget);
  h.Step(0.02f);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(lockedPresses, 0);
}

TEST(DesktopUiInput, TypingGoesThroughTheFieldWithinItsCharacterLimit) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* promo = Place<InputField>(*canvas, "Promo", 400, 100);
  // The limit counts characters, not bytes. The five Cyrillic letters take ten bytes in UTF-8, so
  // a limit on bytes would cut the word after its second letter.
  promo->setCharacterLimit(5);
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  promo->onValueChanged.AddListener([&](const std::string& text) { changes.push_back(text); });
  promo->onEndEdit.AddListener([&](const std::string& text) { ends.push_back(text); });
  UiHeadlessDriver ui;

  // The click gives the field the keyboard, so it has to come before the typing.
  ui.Click({400, 100});
  ui.Type("ПРОМО2026");  // Cyrillic letters count one each
  EXPECT_TRUE(ui.Frame().typing);
  h.Step(0.02f);
  EXPECT_EQ(promo->text(), "ПРОМО");
  // Stops the test here if no change was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), "ПРОМО");

  ui.Click({900, 600});  // clicking elsewhere leaves the field
  h.Step(0.02f);
  // Comparing the whole list checks the count as well as the text: one edit must end exactly once.
  EXPECT_EQ(ends, (std::vector<std::string>{"ПРОМО"}));
}

TEST(DesktopUiInput, EnterInAFieldSubmitsItsTextOnceAndLeavingItDoesNot) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* promo = Place<InputField>(*canvas, "Promo", 400, 100);
  std::vector<std::string> submits;
  promo->onSubmit.AddListener([&](const std::string& text) { submits.push_back(text); });
  UiHeadlessDriver ui;

  ui.Click({400, 100});
  ui.Type("SUNGATE");
  ui.Frame();
  // Enter comes after a UI frame of its own, so the typed text is already in the field when it is
  // submitted.
  ui.PressEnter();
  h.Step(0.02f);
  EXPECT_EQ(submits, (std::vector<std::string>{"SUNGATE"}));

  // A second edit of the same field, this time ended without Enter. The submit count from the
  // first edit must stay at one.
  ui.Click({400, 100});
  ui.Type("X");
  ui.Frame();
  ui.Click({900, 600});  // leaving by a click is no submit
  h.Step(0.02f);
  EXPECT_EQ(submits.size(), 1u);
}

TEST(DesktopUiInput, SliderToggleAndDropdownTakeThePlayersChoice) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* volume = Place<Slider>(*canvas, "Volume", 400, 100);
  volume->setMaxValue(10);
  // With whole numbers on, a press just short of the end still has to read exactly 10, which is
  // why the check below needs no tolerance.
  volume->setWholeNumbers(true);
  auto* sound = Place<Toggle>(*canvas, "Sound", 400, 200);
  auto* quality = Place<Dropdown>(*canvas, "Quality", 400, 300);
  quality->AddOptions({"Low", "Medium", "High"});
  UiHeadlessDriver ui;

  // The slider is 200 wide and centred at 400, so it ends at x = 500; 499 is one pixel inside.
  ui.Click({499, 100});  // the slider's right end
  ui.Click({310, 200});  // the toggle's box at its left edge
  h.Step(0.02f);
  EXPECT_EQ(volume->value(), 10);
  // One press leaves the toggle off, so a new toggle starts switched on.
  EXPECT_FALSE(sound->isOn());

  ui.Click({400, 300});  // opens the list below the box
  ui.Frame();
  // The options are listed under the box one line each; the third one is "High".
  bool chosen = false;
  // The scan starts at the box's bottom edge (300 + 20 = 320) and moves down 4 pixels a try, at
  // most 25 tries. It depends on no exact line height, and it stops at the first option other than
  // "Low", whose index is 0.
  for (float y = 320; y < 420 && !chosen; y += 4) {
    ui.Click({400, y});
    h.Step(0.02f);
    chosen = quality->value() != 0;
    // A press that left the value at 0 may have closed the list, so the box is clicked again
    // before the next try.
    if (!chosen) ui.Click({400, 300});
  }
  EXPECT_TRUE(chosen);
  EXPECT_NE(quality->captionString(), "Low");
}

TEST(DesktopUiInput, AFullScreenPanelTakesThePressesOfTheUiBelowIt) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* play = Place<Button>(*canvas, "Play", 300, 200);
  int plays = 0;
  play->onClick.AddListener([&] { ++plays; });
  FullScreenPanel* panel = FullScreenPanel::Create("Loading", Color(0, 0, 0, 0.9f));
  int closes = 0;
  // Offsets from the screen's centre (640, 360), y up: this one sits at window pixel (640, 560).
  panel->AddButton("Close", "Close", {0, -200})->onClick.AddListener([&] { ++closes; });
  UiHeadlessDriver ui;

  // This press lands on Play's own centre, so the full-screen panel is the one thing that can keep
  // it from counting.
  ui.Click({300, 200});
  ui.Click({640, 560});
  h.Step(0.02f);
  EXPECT_EQ(plays, 0) << "the menu button under the panel";
  EXPECT_EQ(closes, 1) << "the panel's own button";

  Destroy(panel->gameObject());
  // Destroy takes effect at the end of a frame. Without this step the panel would still be there
  // to take the next click.
  h.Step(0.02f);
  ui.Click({300, 200});
  h.Step(0.02f);
  EXPECT_EQ(plays, 1) << "usable again once the panel is gone";
}

}  // namespace
}  // namespace cc
