// What the desktop window draws of the UI models, and how presses reach the widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_action_queue.h"
#include "platform/desktop/ui_layout.h"

namespace cc {
namespace {

// Siblings keep the order in which they were made here, and the draw order checks below depend on
// that.
GameObject* Child(GameObject& parent, const char* name) {
  GameObject* child = GameObject::Create(name);
  child->transform().SetParent(&parent.transform(), false);
  return child;
}

// Returns the component so that a test can hide it, disable it or later compare its address.
Text* AddText(GameObject& object, const char* text) {
  auto* label = object.AddComponent<Text>();
  label->text = text;
  return label;
}

// Reduces the items to their objects' names in draw order, so one comparison catches a missing,
// extra or misplaced item.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : items) names.push_back(item.widget->gameObject().name());
  return names;
}

// Front is created first but must be drawn last, so creation order alone cannot pass this test.
TEST(DesktopUiLayout, CanvasesBySortingOrderWidgetsInHierarchyOrderInactiveLeftOut) {
  EngineHarness h;
  GameObject* front = GameObject::Create("Front");
  front->AddComponent<Canvas>()->sortingOrder = 5;
  AddText(*Child(*front, "FrontText"), "front");
  GameObject* back = GameObject::Create("Back");
  back->AddComponent<Canvas>();
  GameObject* panel = Child(*back, "Panel");
  AddText(*Child(*panel, "First"), "1");
  AddText(*Child(*panel, "Second"), "2");
  // Two separate ways to leave a widget out: here its whole object is inactive, and on the next
  // line just the Text component is disabled.
  AddText(*Child(*back, "Hidden"), "h")->gameObject().SetActive(false);
  AddText(*Child(*back, "Disabled"), "d")->setEnabled(false);
  AddText(*Child(*back, "Last"), "3");
  GameObject* off = GameObject::Create("OffCanvas");
  off->AddComponent<Canvas>();
  AddText(*Child(*off, "OffText"), "x");
  // Switching off the canvas object takes its child text off the screen too, although the child
  // itself was never deactivated.
  off->SetActive(false);
  AddText(*GameObject::Create("Loose"), "no canvas");  // outside every canvas: not UI on screen

  // The argument is the window's height, needed to turn the UI's upward y into the window's
  // downward y.
  const auto items = CollectUiDrawItems(720);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"First", "Second", "Last", "FrontText"}));
  // The canvas number is a position in drawing order, not the sorting order: Front gets 1 although
  // it sorts at 5. The inactive canvas takes no number, or Front would be pushed to 2.
  EXPECT_EQ(items.front().canvas, 0);
  EXPECT_EQ(items.back().canvas, 1);
}

// Each control here must come out as one item. Its Text and Image feed that item's label and tint
// and are not drawn a second time, which the list of four names below confirms.
TEST(DesktopUiLayout, ControlsTakeTheirTextAndImageAsLabelAndColour) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* buy = Child(*canvas, "Buy");
  // The text sits before the button on the same object: still the button's label.
  Text* own = AddText(*buy, "Купить");
  buy->AddComponent<Button>();
  buy->AddComponent<Image>()->color = Color::Red();
  GameObject* sound = Child(*canvas, "Sound");
  sound->AddComponent<Toggle>();
  AddText(*Child(*sound, "Label"), "Звук");
  GameObject* promo = Child(*canvas, "Promo");
  promo->AddComponent<InputField>();
  // The field has two text children, and the item's label is taken from this one.
  AddText(*Child(*promo, "Placeholder"), "Промокод");
  AddText(*Child(*promo, "Text"), "");
  GameObject* quality = Child(*canvas, "Quality");
  auto* dropdown = quality->AddComponent<Dropdown>();
  // The caption is tied to the dropdown through this pointer, and the caption's object gives no
  // item of its own.
  dropdown->captionText = AddText(*Child(*quality, "Caption"), "High");

  const auto items = CollectUiDrawItems(720);
  // An ASSERT rather than an EXPECT, because the checks below index items 0 to 3 and would run
  // past the end of a shorter list.
  ASSERT_EQ(Names(items), (std::vector<std::string>{"Buy", "Sound", "Promo", "Quality"}));
  EXPECT_EQ(items[0].kind, UiWidgetKind::Button);
  EXPECT_EQ(items[0].label, "Купить");
  // Compares addresses: the item points at the live Text component itself, besides carrying its
  // words.
  EXPECT_EQ(items[0].labelText, own);
  EXPECT_TRUE(items[0].tinted);
  EXPECT_EQ(items[0].tint, Color::Red());
  EXPECT_EQ(items[1].kind, UiWidgetKind::Toggle);
  EXPECT_EQ(items[1].label, "Звук");
  EXPECT_EQ(items[2].kind, UiWidgetKind::InputField);
  EXPECT_EQ(items[2].label, "Промокод");
  EXPECT_EQ(items[3].kind, UiWidgetKind::Dropdown);
}

TEST(DesktopUiLayout, RectanglesInWindowCoordinatesAndCanvasGroupsFadeAndBlock) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* screen = canvas->AddComponent<RectTransform>();
  screen->anchoredPosition = {640, 360};  // the canvas spans the screen, children measure from its centre
  screen->sizeDelta = {1280, 720};
  GameObject* panel = Child(*canvas, "Panel");
  auto* group = panel->AddComponent<CanvasGroup>();
  // The group has no item of its own. Its alpha and its raycast switch show up on the button
  // inside it, as alpha 0.5 and takesInput false.
  group->setAlpha(0.5f);
  group->blocksRaycasts = false;
  GameObject* ok = Child(*panel, "Ok");
  ok->AddComponent<Button>();
  auto* rect = ok->AddComponent<RectTransform>();
  rect->anchoredPosition = {0, 100};  // 100 px above the centre
  rect->sizeDelta = {200, 50};
  GameObject* faded = Child(*canvas, "Faded");
  // At alpha 0 the group's children are left out of the list altogether, not returned as invisible
  // items.
  faded->AddComponent<CanvasGroup>()->setAlpha(0);
  AddText(*Child(*faded, "Gone"), "invisible");
  GameObject* loose = Child(*canvas, "Loose");
  // This object gets no RectTransform, so its item comes back with placed false and no set
  // position, yet it still takes input.
  AddText(*loose, "stacked");

  const auto items = CollectUiDrawItems(720);
  ASSERT_EQ(Names(items), (std::vector<std::string>{"Ok", "Loose"}));
  const UiDrawItem& button = items[0];
  EXPECT_TRUE(button.placed);
  // The canvas centre is x = 640 and the button is 200 wide, so its left edge is 640 - 100 = 540.
  // Vertically its centre is 360 + 100 = 460 from the bottom, which puts the top edge at 720 - 485
  // = 235 from the top.
  EXPECT_FLOAT_EQ(button.rect.xMin, 540);
  EXPECT_FLOAT_EQ(button.rect.yMin, 720 - 460 - 25);  // the top edge, counted from the window's top
  EXPECT_FLOAT_EQ(button.rect.width, 200);
  EXPECT_FLOAT_EQ(button.rect.height, 50);
  EXPECT_FLOAT_EQ(button.alpha, 0.5f);
  EXPECT_FALSE(button.takesInput);
  EXPECT_FALSE(items[1].placed);
  EXPECT_TRUE(items[1].takesInput);
}

// Posted actions wait in the queue until the next frame, and by then their widget may be gone. The
// test covers a target that is alive, one destroyed later in the same frame, and one already
// destroyed.
TEST(DesktopUiActions, RunAtTheNextFrameStartAndSkipDestroyedWidgets) {
  EngineHarness h;
  auto* button = GameObject::Create("Play")->AddComponent<Button>();
  auto* other = GameObject::Create("Quit")->AddComponent<Button>();
  int plays = 0;
  int quits = 0;
  button->onClick.AddListener([&] { ++plays; });
  other->onClick.AddListener([&] { ++quits; });
  auto& queue = Engine::Current()->System<UiActionQueue>();
  // The action holds a Ref instead of a plain pointer. The Ref gives null once its widget is
  // destroyed, so the check has to be made when the action runs, not when it is posted.
  auto press = [&queue](Ref<Button> target) {
    queue.Post([target] {
      if (Button* pressed = target.get()) pressed->Click();
    });
  };
  // Taken while the button is alive, so the same reference can be used again after the object is
  // gone.
  const Ref<Button> quit = other;
  press(button);
  press(quit);
  EXPECT_EQ(plays, 0) << "nothing runs between frames";
  Destroy(other->gameObject());
  h.Step(0.02f);  // the quit button goes at the end of this frame, after its press ran
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(quits, 1);

  press(quit);  // a press on a widget destroyed since: skipped
  // Posting does not look at this flag; the button's Click refuses the press when the action runs.
  button->setInteractable(false);
  press(button);  // the button's own rules still apply
  h.Step(0.02f);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(plays, 1);
  // A skipped action still leaves the queue, so presses on dead widgets do not pile up.
  EXPECT_EQ(queue.pendingCount(), 0u);
}

}  // namespace
}  // namespace cc
