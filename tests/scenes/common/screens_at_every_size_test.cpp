// Every screen the player meets, at the window sizes players use: a click at the centre of each
// visible control goes to exactly that control, no two controls of different panels overlap,
// and none leaves the window. The clicks go through the window's own hit test.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/online_room_list.h"
#include "platform/desktop/ui_headless_driver.h"
#include "platform/desktop/ui_hit_test.h"
#include "platform/desktop/ui_layout.h"
#include "platform/core/time.h"
#include "platform/render/screen.h"
#include "platform/sdk/consent_form.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "drawn_screen.h"
#include "screen_steps.h"

namespace cc {
namespace {

using test::NameOf;
using test::Press;
using test::Visible;

// Opens each listed screen in a fresh engine at five window sizes, collects the frame's draw
// items, checks their rectangles and then clicks each usable control at the centre of its visible
// part. The click result carries an object id, which is resolved to a name and compared with the
// name of the control aimed at; an id that resolves to no component reads as "nothing". The
// overlay tests drive the same menu by hand and check where Esc and covered clicks go. Scene and
// car registration has to come before the scene is loaded, and frames are stepped before anything
// is read.
std::string NameOfObject(EngineHarness& h, ObjectId id) {
  if (const auto* component = dynamic_cast<const Component*>(h.engine().Resolve(id))) return component->gameObject().name();
  return "nothing";
}

// The panel is simply the direct parent, so controls in two nested groups of one panel count as
// being on different panels. Controls without a parent all answer null and so count as sharing
// one.
const GameObject* PanelOf(const UiDrawItem& item) {
  const Transform* parent = item.widget->transform().parent();
  return parent != nullptr ? &parent->gameObject() : nullptr;
}

// The text in what serves twice, as the trace shown on a failure and, stripped by CaseName, as the
// test's name, so two cases must differ in their letters or digits. The scene has already been
// loaded and stepped three frames when open runs.
struct ScreenCase {
  const char* what;
  const char* scene;
  std::function<void(EngineHarness&)> open;  // from the scene as loaded to the screen shown
};

// Each case starts from its own newly loaded scene, so the steps needed to get past consent and
// the tutorial are repeated in every menu case that goes beyond them. An empty open means the
// scene shows the screen by itself.
const ScreenCase kScreens[] = {
    {"menu with the consent form", scene_names::kMainMenu,
     [](EngineHarness& h) { EXPECT_TRUE(test::WaitFor(h, [] { return GameObject::Find(ConsentForm::kAcceptButton) != nullptr; })); }},
    {"menu with the tutorial", scene_names::kMainMenu, [](EngineHarness& h) { test::AnswerConsent(h); }},
    {"menu", scene_names::kMainMenu, [](EngineHarness& h) { test::ReachMenu(h); }},
    {"menu with the online panel", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       Press(h, "OnlineButton");
     }},
    {"menu with the online panel's rooms", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       Press(h, "OnlineButton");
       // As many rooms as the list has rows, with the longest names a room may have.
       std::vector<net::RoomListEntry> rooms;
       // Names of kMaxRoomBytes - 1 equal letters, from A to H, so the rows are tested at their
       // widest while each stays distinct.
       for (int i = 0; i < 8; ++i)
         rooms.push_back({std::string(net::kMaxRoomBytes - 1, static_cast<char>('A' + i)), 15, 16});
       auto* list = FindObjectOfType<OnlineRoomList>();
       // A failed ASSERT leaves only this lambda; it is there to keep the next line from using a
       // null list.
       ASSERT_NE(list, nullptr);
       list->ShowRooms(rooms);
       h.StepFrames(1);
       EXPECT_NE(test::DrawnControl(CollectUiDrawItems(Screen::height()), "OnlineRoom5"), nullptr) << "every row shows";
     }},
    {"menu asking before it quits", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       test::TapEscape(h);
     }},
    {"menu with the play-time reminder", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       test::ShowPlayTimeReminder(h);
     }},
    {"menu with an interstitial ad", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       // This waits for an ad to be ready, presses PlayButton and then waits for CloseAdButton, so
       // the controls checked are those drawn while the ad is up.
       test::ShowInterstitial(h);
     }},
    {"settings", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       Press(h, "SettingsButton");
     }},
    {"daily rewards", scene_names::kMainMenu,
     [](EngineHarness& h) {
       test::ReachMenu(h);
       Press(h, "DailyRewardsButton");
     }},
    {"showroom", scene_names::kShowroom, [](EngineHarness&) {}},
    {"garage with the plate and parts open", scene_names::kGarage, [](EngineHarness&) {}},
    {"garage with every category closed", scene_names::kGarage, [](EngineHarness& h) { Press(h, "ClosePanel"); }},
    {"garage with the paint open", scene_names::kGarage, [](EngineHarness& h) { Press(h, "PaintCategory"); }},
    {"garage with the rim colour open", scene_names::kGarage, [](EngineHarness& h) { Press(h, "RimColorCategory"); }},
    {"garage with the wheel sizes open", scene_names::kGarage, [](EngineHarness& h) { Press(h, "WheelSizeCategory"); }},
    {"garage with the upgrades open", scene_names::kGarage, [](EngineHarness& h) { Press(h, "UpgradesCategory"); }},
    {"map paused", scene_names::kMap, [](EngineHarness& h) { test::TapEscape(h); }},
    {"map", scene_names::kMap, [](EngineHarness&) {}},
    {"map in the far chase view", scene_names::kMap, [](EngineHarness& h) { test::NextCamera(h, 1); }},
    {"map in the bonnet view", scene_names::kMap, [](EngineHarness& h) { test::NextCamera(h, 2); }},
    {"map with the fly camera", scene_names::kMap, [](EngineHarness& h) { test::FreeCamera(h, 1); }},
    {"map with the touch free camera", scene_names::kMap, [](EngineHarness& h) { test::FreeCamera(h, 2); }},
    {"map with an order offered", scene_names::kMap,
     [](EngineHarness& h) {
       // The offer comes up by itself while the map runs, so frames are stepped until its button
       // is drawn, for up to 10 seconds of frame time instead of WaitFor's usual 8.
       EXPECT_TRUE(test::WaitFor(h, [] { return test::DrawnControl(CollectUiDrawItems(Screen::height()), "AcceptOrderButton"); }, 10));
     }},
    {"map with an order under way", scene_names::kMap,
     [](EngineHarness& h) {
       EXPECT_TRUE(test::WaitFor(h, [] { return test::DrawnControl(CollectUiDrawItems(Screen::height()), "AcceptOrderButton"); }, 10));
       Press(h, "AcceptOrderButton");
     }},
};

constexpr int kSizes[][2] = {{800, 500}, {1280, 720}, {1360, 765}, {1600, 900}, {1920, 1080}};

class ScreensAtEverySize : public ::testing::TestWithParam<ScreenCase> {};

// All sizes run inside one test per screen, so the trace names the size that failed. The
// rectangles are checked first and the clicks come last, because a click may change the screen.
TEST_P(ScreensAtEverySize, EachControlTakesAClickAtItsCentreAndNoneOverlapsAnotherPanelsOrLeavesTheWindow) {
  const ScreenCase& screen = GetParam();
  {
    for (const auto& size : kSizes) {
      const int width = size[0], height = size[1];
      SCOPED_TRACE(std::string(screen.what) + " at " + std::to_string(width) + "x" + std::to_string(height));
      EngineHarness h;
      // The size is set before the scene loads, so the scene is built at this size and not resized
      // afterwards.
      Screen::SetResolution(width, height);
      RegisterGameScenes(h.engine());
      RegisterGameCars();
      ASSERT_TRUE(h.LoadScene(screen.scene));
      h.StepFrames(3);
      screen.open(h);
      h.StepFrames(3);

      // The frame must outlive the checks below, since controls holds pointers into its items.
      const UiFrame frame = CollectUiFrame(height);
      std::vector<const UiDrawItem*> controls;
      // A row scrolled wholly out of its list has no visible part and cannot be clicked, so it is
      // left out. With a clip ending at y 280, a row from 300 to 340 gets the height max(0, 280 -
      // 300) = 0 and is dropped.
      for (const UiDrawItem& item : frame.items)
        if (UsableControl(item) && (!item.clipped || (Visible(item).width > 0 && Visible(item).height > 0))) controls.push_back(&item);
      // With no controls the loops below would pass without checking anything.
      EXPECT_FALSE(controls.empty());
      for (std::size_t i = 0; i < controls.size(); ++i) {
        const UiDrawItem& a = *controls[i];
        const ScreenRect r = Visible(a);
        EXPECT_TRUE(a.placed) << NameOf(a) << " has a place of its own";
        // Half a pixel is allowed for rounding on each side: in a window 800 wide, a right edge at
        // 800.4 passes and one at 800.6 fails.
        EXPECT_TRUE(r.xMin >= -0.5f && r.yMin >= -0.5f && r.xMin + r.width <= static_cast<float>(width) + 0.5f &&
                    r.yMin + r.height <= static_cast<float>(height) + 0.5f)
            << NameOf(a) << " leaves the window: " << r.xMin << "," << r.yMin << " " << r.width << "x" << r.height;
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
          // Neighbours under one parent are not compared here; only overlaps across parents fail.
          if (PanelOf(a) == PanelOf(*controls[j])) continue;
          EXPECT_FALSE(r.Overlaps(Visible(*controls[j]))) << NameOf(a) << " overlaps " << NameOf(*controls[j]);
        }
      }
      UiHeadlessDriver ui(static_cast<float>(width), static_cast<float>(height));
      for (const UiDrawItem* control : controls) {
        const ScreenRect r = Visible(*control);
        // The centre is that of the visible part, not of the whole widget. A row from 260 to 300
        // cut off at 280 is clicked at 270, well inside its list, where its full centre would lie
        // right on the edge.
        const Vector2 centre{r.xMin + r.width / 2, r.yMin + r.height / 2};
        const UiPointerState state = ui.Click(centre);
        // The comparison is by name, so among rows whose buttons share a name it proves the kind
        // of button, not which row answered. This loop steps no engine frame between clicks, and
        // each click aims at a rectangle collected before the first.
        EXPECT_EQ(NameOfObject(h, state.activated), NameOf(*control)) << "a click at the centre of " << NameOf(*control);
        // An open list could lie over controls still to be clicked.
        if (control->kind == UiWidgetKind::Dropdown) ui.Click(centre);  // closes its list again
      }
      Screen::SetResolution(1280, 720);
    }
  }
}

// One run passes through three overlays in turn: the tutorial, the ad and the pause panel. Each
// stage relies on the one before having closed, so the order matters.
TEST(ScreensOverlays, EscClosesTheOverlayOnTopAndNeverQuitsTheGameFromUnderIt) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.StepFrames(3);
  ASSERT_TRUE(test::WaitFor(h, [] { return GameObject::Find(ConsentForm::kAcceptButton) != nullptr; }));
  test::AnswerConsent(h);
  ASSERT_NE(GameObject::Find("ObucheniyePanel"), nullptr);
  test::TapEscape(h);
  EXPECT_EQ(GameObject::Find("ObucheniyePanel"), nullptr) << "Esc closed the tutorial";
  // On the bare menu Esc brings up QuitQuestion, so its absence shows that the tutorial used up
  // the key.
  EXPECT_EQ(GameObject::Find("QuitQuestion"), nullptr) << "and did not reach the menu beneath";

  // The interstitial of the first "Играть": Esc closes the ad, and the game goes on to the map.
  test::ShowInterstitial(h);
  ASSERT_NE(GameObject::Find("CloseAdButton"), nullptr);
  test::TapEscape(h);
  EXPECT_EQ(GameObject::Find("CloseAdButton"), nullptr);
  EXPECT_FALSE(h.engine().quitRequested()) << "Esc on an ad never quits the game";
  EXPECT_EQ(GameObject::Find("QuitQuestion"), nullptr);
  // Closing the ad does not switch scenes within TapEscape's few frames for certain, so the map is
  // waited for.
  EXPECT_TRUE(test::WaitFor(h, [&] { return h.engine().activeSceneName() == scene_names::kMap; }, 8));

  // On the map Esc pauses, and Esc on the pause panel resumes.
  h.StepFrames(3);
  test::TapEscape(h);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  test::TapEscape(h);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(h.engine().quitRequested());
}

TEST(ScreensOverlays, TheMenuAsksBeforeQuittingAndAClickUnderTheOnlinePanelPressesNothingBeneath) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.StepFrames(3);
  test::ReachMenu(h);
  test::TapEscape(h);
  ASSERT_NE(GameObject::Find("QuitQuestion"), nullptr);
  EXPECT_FALSE(h.engine().quitRequested());
  test::Press(h, "QuitCancel");
  EXPECT_EQ(GameObject::Find("QuitQuestion"), nullptr);
  EXPECT_FALSE(h.engine().quitRequested());

  test::Press(h, "OnlineButton");
  // Every menu button under the open panel: a click at its centre presses nothing.
  for (const char* beneath : {"PlayButton", "ShowroomButton", "GarageButton", "QuitButton"}) {
    // The button's rectangle is read from the draw list although the panel covers it. Press would
    // not do here: it records a failure when the click goes to something else, which is exactly
    // what this test wants.
    const ScreenRect at = [&] {
      for (const UiDrawItem& item : CollectUiDrawItems(Screen::height()))
        if (NameOf(item) == beneath) return item.rect;
      return ScreenRect{};
    }();
    UiHeadlessDriver ui(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const UiPointerState state = ui.Click({at.xMin + at.width / 2, at.yMin + at.height / 2});
    // A click on empty space would also activate no menu button; overWidget shows that something
    // really lay under the pointer.
    EXPECT_TRUE(state.overWidget) << beneath;
    EXPECT_NE(NameOfObject(h, state.activated), beneath) << "the panel, not the menu beneath, has the click";
  }
  // Gives a scene change started by one of the clicks time to show itself before the checks.
  h.StepFrames(3);
  EXPECT_EQ(h.engine().activeSceneName(), scene_names::kMainMenu);
  EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr) << "no menu button went off beneath the panel";
  EXPECT_FALSE(h.engine().quitRequested());
  test::TapEscape(h);
  EXPECT_EQ(GameObject::Find("OnlinePanel"), nullptr);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// "menu with the online panel's rooms" becomes "menuwiththeonlinepanelsrooms". The cast is needed
// because isalnum is undefined for negative char values.
std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
  std::string name;
  for (const char* c = info.param.what; *c != 0; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensAtEverySize, ::testing::ValuesIn(kScreens), CaseName);

}  // namespace
}  // namespace cc
