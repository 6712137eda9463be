// The map's HUD groups at the window sizes players use: the score, the instruments, the minimap
// and the order panels never lie over each other, and no button is drawn over or under a panel
// it does not belong to, in every camera mode and with an order under way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/ui_layout.h"
#include "platform/render/screen.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "scenes/common/screen_steps.h"

namespace cc {
namespace {

// Each camera mode gets its own engine and map, and the window then goes through five sizes while
// the scene stays loaded. After each resize the drawn widgets are collected again and sorted into
// panels, matched by the names below, and controls. Every panel is then tested against the window
// edges, the panels after it in the list, and the controls that are not its descendants. The
// checks use only drawn rectangles, so a group that is not drawn takes no part.
constexpr const char* kGroups[] = {"StatsPanel", "Instruments", "Minimap", "OrderPanel", "InfoPanel", "ActivateOrder"};

// Climbs the parent chain from the widget itself, so a panel counts as within itself and a button
// nested several levels deep still belongs to it. Reaching the root without a match gives false.
bool Within(const Transform* inner, const GameObject& outer) {
  for (; inner != nullptr; inner = inner->parent())
    if (&inner->gameObject() == &outer) return true;
  return false;
}

std::string Where(const ScreenRect& r) {
  return std::to_string(static_cast<int>(r.xMin)) + "," + std::to_string(static_cast<int>(r.yMin)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

TEST(MapHudLayout, NoGroupLiesOverAnotherAndNoButtonOverAPanelNotItsOwn) {
  const std::pair<const char*, std::function<void(EngineHarness&)>> modes[] = {
      {"car camera", [](EngineHarness&) {}},
      {"touch free camera", [](EngineHarness& h) { test::FreeCamera(h, 2); }},
      {"order under way",
       [](EngineHarness& h) {
         // The press waits until the button is among the drawn items, because the order is not on
         // screen as soon as the map has loaded.
         ASSERT_TRUE(test::WaitFor(h, [] { return test::DrawnControl(CollectUiDrawItems(Screen::height()), "AcceptOrderButton"); }, 10));
         test::Press(h, "AcceptOrderButton");
       }},
  };
  for (const auto& [mode, open] : modes) {
    EngineHarness h;
    RegisterGameScenes(h.engine());
    RegisterGameCars();
    ASSERT_TRUE(h.LoadScene(scene_names::kMap));
    h.StepFrames(3);
    open(h);
    for (const auto& size : {std::pair{800, 500}, std::pair{1280, 720}, std::pair{1360, 765}, std::pair{1600, 900},
                             std::pair{1920, 1080}}) {
      SCOPED_TRACE(std::string(mode) + " at " + std::to_string(size.first) + "x" + std::to_string(size.second));
      Screen::SetResolution(size.first, size.second);
      h.StepFrames(2);
      const std::vector<UiDrawItem> items = CollectUiDrawItems(size.second);
      // Both lists point into items, which is const and lives for the whole pass, so the pointers
      // stay valid. They must not outlive this size's iteration.
      std::vector<const UiDrawItem*> panels, controls;
      for (const UiDrawItem& item : items) {
        const std::string& name = item.widget->gameObject().name();
        for (const char* group : kGroups)
          if (item.kind == UiWidgetKind::Image && name == group) panels.push_back(&item);
        if (item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image) controls.push_back(&item);
      }
      // The loops below would pass on an empty list, so this floor proves there is something to
      // compare. Six names are listed and four suffice, since not every group has to be drawn in
      // every mode.
      EXPECT_GE(panels.size(), 4u);
      for (std::size_t i = 0; i < panels.size(); ++i) {
        const ScreenRect& a = panels[i]->rect;
        // Half a pixel is allowed on the right and bottom edges: at 800x500 a right edge of 800.5
        // passes and 801 fails. The left and top edges get no such slack.
        EXPECT_TRUE(a.xMin >= 0 && a.yMin >= 0 && a.xMin + a.width <= static_cast<float>(size.first) + 0.5f &&
                    a.yMin + a.height <= static_cast<float>(size.second) + 0.5f)
            << panels[i]->widget->gameObject().name() << " leaves the window: " << Where(a);
        // Starting at i + 1 compares each pair once and never a panel with itself; four panels
        // give six comparisons.
        for (std::size_t j = i + 1; j < panels.size(); ++j)
          EXPECT_FALSE(a.Overlaps(panels[j]->rect))
              << panels[i]->widget->gameObject().name() << " " << Where(a) << " lies over "
              << panels[j]->widget->gameObject().name() << " " << Where(panels[j]->rect);
        for (const UiDrawItem* control : controls) {
          if (Within(&control->widget->transform(), panels[i]->widget->gameObject())) continue;
          EXPECT_FALSE(a.Overlaps(control->rect)) << control->widget->gameObject().name() << " " << Where(control->rect)
                                                  << " lies on " << panels[i]->widget->gameObject().name() << " " << Where(a);
        }
      }
    }
    // The last size tried is 1920x1080; this puts the window back to 1280x720 before the mode's
    // engine goes away.
    Screen::SetResolution(1280, 720);
  }
}

}  // namespace
}  // namespace cc
