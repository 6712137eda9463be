// The garage screen at every window size: with the basket fuller than its list, no control
// overlaps another or the car's place on the screen, the list scrolls instead of spilling,
// each row keeps its remove button, and the buy and cancel buttons stay where they were.
// Checked on the rectangles the window draws the widgets at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "garage/car_tuning_visual_controller.h"
#include "garage/tuning_category_manager.h"
#include "garage/tuning_shop_session.h"
#include "platform/base/text.h"
#include "platform/core/time.h"
#include "platform/desktop/ui_layout.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/drawn_screen.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Loads the real garage scene, fills or empties the basket, opens categories and changes the
// plate, then reads the outcome from the draw list, the texts and the basket session. In the
// layout checks, whatever is neither text nor image counts as a control, and clipped rows are
// measured by their visible part. Draw items are a snapshot, so after a change the tests step
// frames and collect them again. The category tests share a fixture that loads the garage, and
// they press buttons through the window's own pointer.
bool IsControl(const UiDrawItem& item) { return item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image; }

using test::NameOf;
using test::Visible;

// Where the garage's car lands on the screen.
ScreenRect CarOnScreen(int width, int height) {
  // The rectangle bounds the eight corners of a unit box around each mesh part, not the outline of
  // the mesh. It needs the garage scene loaded, with its session, car and main camera.
  return test::OnScreen(FindObjectOfType<TuningShopSession>()->CurrentCar()->gameObject(), width, height);
}

// The basket is filled once and the same scene is then resized through all the sizes, so this also
// covers a window resized while the game runs.
TEST(GarageLayout, AFullBasketFitsAtEveryWindowSizeWithoutCoveringTheCarOrAnotherControl) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kGarage));
  h.StepFrames(2);
  // Every category stepped up, and more module lines than the list shows at once.
  for (TuningCategoryManager* browser : FindObjectsOfType<TuningCategoryManager>()) browser->Next();
  auto* session = FindObjectOfType<TuningShopSession>();
  // Keys and titles differ by index, so these are six separate lines; the callbacks are empty
  // because only the layout matters here.
  for (int i = 0; i < 6; ++i)
    session->SetModuleEntry("plate_" + std::to_string(i), "Номер " + std::to_string(i), 1000 * (i + 1), [] {}, [] {}, false);
  h.StepFrames(2);
  // Six module lines and the lines of the stepped categories must make ten; the bounds on remove
  // buttons below depend on that number.
  ASSERT_EQ(session->BasketEntries().size(), 10u);

  const int sizes[][2] = {{1280, 720}, {800, 500}, {1920, 1080}, {1024, 768}, {500, 800}};
  for (const auto& size : sizes) {
    const int width = size[0], height = size[1];
    Screen::SetResolution(width, height);
    // Lets the scene take up the new size before the car and the widgets are measured.
    h.StepFrames(2);
    const std::string at = std::to_string(width) + "x" + std::to_string(height);
    const ScreenRect car = CarOnScreen(width, height);
    // The bound grows with the window: 120 pixels at a width of 800, 192 at 1280.
    EXPECT_GT(car.width, 0.15f * static_cast<float>(width)) << at << ": the car is seen, not a speck";
    EXPECT_GT(car.xMin, 0) << at << ": the whole car is on the screen";
    EXPECT_LT(car.xMin + car.width, static_cast<float>(width)) << at;
    // Items are copied, since the collected list lives only as long as the loop over it.
    std::vector<UiDrawItem> controls;
    for (const UiDrawItem& item : CollectUiDrawItems(height))
      if (IsControl(item)) controls.push_back(item);
    int removeButtons = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const ScreenRect a = Visible(controls[i]);
      EXPECT_TRUE(controls[i].placed) << at << ": " << NameOf(controls[i]) << " has its place";
      EXPECT_GE(a.xMin, 0) << at << ": " << NameOf(controls[i]);
      EXPECT_LE(a.xMin + a.width, static_cast<float>(width) + 0.5f) << at << ": " << NameOf(controls[i]);
      EXPECT_GE(a.yMin, 0) << at << ": " << NameOf(controls[i]);
      EXPECT_LE(a.yMin + a.height, static_cast<float>(height) + 0.5f) << at << ": " << NameOf(controls[i]);
      EXPECT_FALSE(a.Overlaps(car)) << at << ": " << NameOf(controls[i]) << " covers the car";
      // Here each pair is compared, even controls of the same panel.
      for (std::size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(a.Overlaps(Visible(controls[j])))
            << at << ": " << NameOf(controls[i]) << " overlaps " << NameOf(controls[j]);
      if (NameOf(controls[i]) == "Remove") ++removeButtons;
    }
    // Of ten lines, between five and nine may show their button, so the list must neither shrink
    // to almost nothing nor spread out to fit them all.
    EXPECT_GE(removeButtons, 5) << at << ": the list shows its first rows, each with its remove button";
    EXPECT_LT(removeButtons, 10) << at << ": the rest wait below, not in a second column";
  }
}

TEST(GarageLayout, RemovingALineLeavesCancelWhereItWasAndTheListScrolls) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kGarage));
  h.StepFrames(2);
  auto* session = FindObjectOfType<TuningShopSession>();
  for (int i = 0; i < 10; ++i)
    session->SetModuleEntry("line_" + std::to_string(i), "Строка " + std::to_string(i), 100, [] {}, [] {}, false);
  h.StepFrames(2);
  // Reads the rectangle afresh on each call. The height of 720 is the window's height in this
  // test, which sets no size of its own.
  auto cancelRect = [] {
    for (const UiDrawItem& item : CollectUiDrawItems(720))
      if (NameOf(item) == "Cancel") return item.rect;
    return ScreenRect{};
  };
  const ScreenRect before = cancelRect();
  session->RemoveFromBasket("line_0");
  h.StepFrames(2);
  const ScreenRect after = cancelRect();
  // Compared exactly, since Cancel may not move at all when a line goes.
  EXPECT_EQ(before.xMin, after.xMin);
  EXPECT_EQ(before.yMin, after.yMin);

  auto* list = FindObjectOfType<VerticalList>();
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->MaxScroll(), 0) << "nine lines are more than the list shows";
  // A distance far beyond the end, to show that scrolling stops at MaxScroll instead of running
  // past the last line.
  list->ScrollBy(1e6f);
  EXPECT_EQ(list->scrollOffset(), list->MaxScroll());
  h.StepFrames(1);
  bool lastShown = false;
  // The kind is tested before the cast, which is what makes treating the widget as a Text valid.
  // "Строка 9" is the last of the ten lines added.
  for (const UiDrawItem& item : CollectUiDrawItems(720))
    if (item.kind == UiWidgetKind::Text && static_cast<const Text*>(item.widget)->text == "Строка 9") lastShown = true;
  EXPECT_TRUE(lastShown) << "scrolled to the end, the last line shows";
  // Starts at 1 because line_0 is already gone.
  for (int i = 1; i < 10; ++i) session->RemoveFromBasket("line_" + std::to_string(i));
  h.StepFrames(2);
  EXPECT_EQ(list->scrollOffset(), 0) << "an emptied list scrolls back to its top";
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// Follows one category through stock, a priced variant, a purchase and a refusal. The message and
// variant pointers are fetched once and their text is read again after each step.
TEST(GarageScreen, PurchasesAnswerOnScreenAndEachCategoryShowsItsCurrentVariant) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kGarage));
  h.StepFrames(2);
  const Text* message = GameObject::Find("PurchaseMessage")->GetComponent<Text>();
  EXPECT_EQ(message->text, "");

  TuningCategoryManager* lights = nullptr;
  // Several browsers share this class, so the one for the front lights is picked by its slotId.
  for (TuningCategoryManager* browser : FindObjectsOfType<TuningCategoryManager>())
    if (browser->slotId == "front_lights") lights = browser;
  ASSERT_NE(lights, nullptr);
  const Text* variant = lights->gameObject().transform().Find("Variant")->gameObject().GetComponent<Text>();
  EXPECT_EQ(variant->text, "Сток · Куплено");
  lights->Next();
  h.StepFrames(1);
  const CarTuningVisualController* car = lights->currentCar.get();
  ASSERT_NE(car, nullptr);
  // The expected label is built from the car's own name and price for variant 1, so the test keeps
  // holding when those values change.
  EXPECT_EQ(variant->text, car->GetVariantDisplayName("front_lights", 1) + " · " +
                               FormatInt64(car->GetVariantPrice("front_lights", 1, lights->fallbackPrice), "N0"));

  auto* session = FindObjectOfType<TuningShopSession>();
  ASSERT_TRUE(session->BuyBasket());
  h.StepFrames(1);
  EXPECT_EQ(message->text, "Тюнинг куплен и применен.");
  EXPECT_EQ(variant->text, car->GetVariantDisplayName("front_lights", 1) + " · Куплено") << "now owned";

  // With no money left, the variant stepped to next cannot be paid for and BuyBasket has to
  // refuse.
  Manager::Instance()->myData->moneyFinance = 0;
  lights->Next();
  ASSERT_FALSE(session->BuyBasket());
  h.StepFrames(1);
  EXPECT_EQ(message->text, "Недостаточно денег. Тюнинг возвращен к исходному состоянию.");
  EXPECT_GT(message->color.r, message->color.g) << "a refusal shows in red";

  // The message's time is measured on the real clock, so that clock is moved 5 seconds ahead; one
  // frame is then enough for the text to clear.
  h.SetRealTime(Time::realtimeSinceStartupAsDouble() + 5);
  h.StepFrames(1);
  EXPECT_EQ(message->text, "") << "the message goes after a few seconds";
}

}  // namespace
}  // namespace cc

#include "scenes/common/screen_steps.h"

namespace cc {
namespace {

// A panel may be missing or merely inactive, perhaps through a parent; both count as not shown.
bool Shown(const char* name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr && object->activeInHierarchy();
}

// Unlike DrawnControl, this finds texts and images too, which the plate cells and the purchase
// message need. The result points into items and is valid only while that vector lives.
const UiDrawItem* Drawn(const std::vector<UiDrawItem>& items, const std::string& name) {
  for (const UiDrawItem& item : items)
    if (NameOf(item) == name) return &item;
  return nullptr;
}

float CentreX(const ScreenRect& r) { return r.xMin + r.width / 2; }

// GoogleTest builds a new fixture for each test, so each starts with its own engine and a freshly
// loaded garage. If an ASSERT in SetUp fails, the test body is not run.
class GarageCategories : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameScenes(h.engine());
    RegisterGameCars();
    ASSERT_TRUE(h.LoadScene(scene_names::kGarage));
    h.StepFrames(3);
  }
  EngineHarness h;
};

TEST_F(GarageCategories, OneCategoryIsOpenAtATimeAndItsCloseButtonShutsIt) {
  // The two arrays run in parallel: tabs[i] must open panels[i], so they have to keep the same
  // order.
  const char* panels[] = {"PlatesAndKitsPanel", "PaintPanel", "RimColorPanel", "WheelSizePanel", "UpgradesPanel"};
  const char* tabs[] = {"PlatesCategory", "PaintCategory", "RimColorCategory", "WheelSizeCategory", "UpgradesCategory"};
  auto openOnes = [&] {
    std::vector<std::string> open;
    for (const char* panel : panels)
      if (Shown(panel)) open.emplace_back(panel);
    return open;
  };
  EXPECT_EQ(openOnes(), std::vector<std::string>{"PlatesAndKitsPanel"}) << "the garage opens on the plate";
  // In the first round the plate's tab is pressed while its panel is already open, and it must
  // stay open. The second round starts with everything shut, so there the same tab has to open it,
  // and the other panels are opened a second time.
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < std::size(tabs); ++i) {
      test::Press(h, tabs[i]);
      EXPECT_EQ(openOnes(), std::vector<std::string>{panels[i]}) << "after " << tabs[i];
      test::Press(h, "ClosePanel");
      EXPECT_TRUE(openOnes().empty()) << "the close button of " << panels[i] << " shut it";
    }
  // Here no ClosePanel comes between the two tabs, so the second tab itself has to shut the first
  // panel.
  test::Press(h, "WheelSizeCategory");
  test::Press(h, "PaintCategory");
  EXPECT_EQ(openOnes(), std::vector<std::string>{"PaintPanel"}) << "a tab shuts the panel it replaces";
}

TEST_F(GarageCategories, EachPlateCharacterStandsBetweenTheArrowsThatChangeItInEitherLayout) {
  // Returning to FZ at the end checks that the UR arrangement leaves nothing behind.
  for (const char* layout : {"FZ", "UR", "FZ"}) {
    SCOPED_TRACE(layout);
    test::Press(h, layout);
    h.StepFrames(2);
    const std::vector<UiDrawItem> items = CollectUiDrawItems(Screen::height());
    struct Cell {
      std::string cell, up, down;
    };
    // Seven cells in all: the region, three digits and three letters.
    std::vector<Cell> cells = {{"RegionCell", "RegionUp", "RegionDown"}};
    for (int i = 0; i < 3; ++i) {
      cells.push_back({"DigitCell" + std::to_string(i), "DigitUp" + std::to_string(i), "DigitDown" + std::to_string(i)});
      cells.push_back({"LetterCell" + std::to_string(i), "LetterUp" + std::to_string(i), "LetterDown" + std::to_string(i)});
    }
    std::vector<float> xs;
    for (const Cell& c : cells) {
      // The cell is a text, which DrawnControl skips, while the arrows must be real controls.
      const UiDrawItem* cell = Drawn(items, c.cell);
      const UiDrawItem* up = test::DrawnControl(items, c.up);
      const UiDrawItem* down = test::DrawnControl(items, c.down);
      ASSERT_TRUE(cell != nullptr && up != nullptr && down != nullptr) << c.cell;
      EXPECT_NEAR(CentreX(cell->rect), CentreX(up->rect), 1.0f) << c.cell << " under " << c.up;
      EXPECT_NEAR(CentreX(cell->rect), CentreX(down->rect), 1.0f) << c.cell << " over " << c.down;
      // Y grows downwards, and one pixel of overlap is allowed: with an up arrow from 100 to 130,
      // the cell's top must lie below 129.
      EXPECT_GT(cell->rect.yMin, up->rect.yMin + up->rect.height - 1) << c.cell << " below its up arrow";
      EXPECT_LT(cell->rect.yMin + cell->rect.height, down->rect.yMin + 1) << c.cell << " above its down arrow";
      xs.push_back(CentreX(cell->rect));
    }
    // The layouts may place the cells in different orders, so the centres are sorted first; if
    // neighbours are then more than 30 pixels apart, so is any other pair.
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i] - xs[i - 1], 30) << "no two characters share a place";
  }
  // A press changes the character under it, and only that one.
  auto texts = [] {
    // This order gives the indices used below: the region is 0, digits are 1 to 3 and letters 4 to
    // 6. DigitUp1 therefore belongs to 1 + 1 = 2, and LetterUp2 to 4 + 2 = 6.
    std::vector<std::string> shown;
    for (const char* name : {"RegionCell", "DigitCell0", "DigitCell1", "DigitCell2", "LetterCell0", "LetterCell1", "LetterCell2"})
      shown.push_back(GameObject::Find(name)->GetComponent<Text>()->text);
    return shown;
  };
  for (const auto& [button, index] : std::vector<std::pair<std::string, std::size_t>>{
           {"DigitUp1", 2}, {"LetterUp2", 6}, {"RegionUp", 0}, {"LetterDown0", 4}}) {
    const std::vector<std::string> before = texts();
    test::Press(h, button);
    h.StepFrames(1);
    const std::vector<std::string> after = texts();
    // One comparison covers both demands: the cell at index must differ and the other six must be
    // the same. A press that changes nothing fails as well.
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(before[i] != after[i], i == index) << button << " and cell " << i << ": " << before[i] << " -> " << after[i];
  }
}

// The message is produced once and stays up while each tab is opened at three window sizes, so the
// open panel and the message are drawn together.
TEST_F(GarageCategories, ThePurchaseMessageIsNeverDrawnOverAButtonWhateverIsOpen) {
  auto* session = FindObjectOfType<TuningShopSession>();
  for (TuningCategoryManager* browser : FindObjectsOfType<TuningCategoryManager>()) browser->Next();
  Manager::Instance()->myData->moneyFinance = 0;
  ASSERT_FALSE(session->BuyBasket());  // the longest message the garage shows
  for (const char* tab : {"PlatesCategory", "PaintCategory", "RimColorCategory", "WheelSizeCategory", "UpgradesCategory"}) {
    test::Press(h, tab);
    for (const auto& size : {std::pair{800, 500}, std::pair{1360, 765}, std::pair{1920, 1080}}) {
      Screen::SetResolution(size.first, size.second);
      h.StepFrames(1);
      const std::vector<UiDrawItem> items = CollectUiDrawItems(size.second);
      const UiDrawItem* message = Drawn(items, "PurchaseMessage");
      ASSERT_NE(message, nullptr);
      // An empty message would cover nothing the player sees and make the overlap check
      // meaningless.
      ASSERT_FALSE(static_cast<const Text*>(message->widget)->text.empty());
      for (const UiDrawItem& item : items) {
        if (!IsControl(item)) continue;
        EXPECT_FALSE(message->rect.Overlaps(Visible(item)))
            << tab << " at " << size.first << "x" << size.second << ": the message covers " << NameOf(item);
      }
    }
    // Back to the usual size, so the next tab is pressed in the same window as the first.
    Screen::SetResolution(1280, 720);
  }
}

}  // namespace
}  // namespace cc
