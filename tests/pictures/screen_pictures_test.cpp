// Screens drawn in a real window on the virtual display and judged on pixels: a category panel
// of the garage and the menu's online panel stand on opaque backdrops of their own (nothing of
// what lies beneath shows through them, the menu's buttons included), their buttons carry their
// colours, and the garage's panel shut by the one opened shows the scene again.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.h"
#include "platform/desktop/ui_layout.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "scenes/common/screen_steps.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
  float r = 0, g = 0, b = 0;
  float Distance(const Rgb& o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1), py = std::clamp(static_cast<int>(y), 0, height - 1);
    const unsigned char* p = &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  }
};

Rgb Expected(Color c) { return {c.r * 255, c.g * 255, c.b * 255}; }

ScreenRect Grown(const ScreenRect& r, float by) { return {r.xMin - by, r.yMin - by, r.width + 2 * by, r.height + 2 * by}; }

const UiDrawItem* Item(const std::vector<UiDrawItem>& items, const std::string& name, UiWidgetKind kind) {
  for (const UiDrawItem& item : items)
    if (item.kind == kind && item.widget->gameObject().name() == name) return &item;
  return nullptr;
}

bool Inside(const Transform* inner, const GameObject& outer) {
  for (; inner != nullptr; inner = inner->parent())
    if (&inner->gameObject() == &outer) return true;
  return false;
}

// Points on a grid over `area` that no widget drawn inside `panel` covers (its own backdrop aside),
// keeping `margin` from each; with `overTexts` the empty parts of text boxes count as bare too.
std::vector<Vector2> BarePoints(const std::vector<UiDrawItem>& items, const UiDrawItem& panel, ScreenRect area,
                                float step = 9, float margin = 6, bool overTexts = false) {
  std::vector<Vector2> points;
  for (float y = area.yMin + margin; y < area.yMin + area.height - margin; y += step)
    for (float x = area.xMin + margin; x < area.xMin + area.width - margin; x += step) {
      bool covered = false;
      for (const UiDrawItem& item : items)
        if (&item != &panel && item.rect.width > 0 && !(overTexts && item.kind == UiWidgetKind::Text) &&
            Inside(&item.widget->transform(), panel.widget->gameObject()) && Grown(item.rect, margin).Contains({x, y}))
          covered = true;
      if (!covered) points.push_back({x, y});
    }
  return points;
}

class ScreenPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DesktopWindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.openLinks = false;
    auto opened = DesktopWindow::Open(options);
    if (opened) window_ = std::move(opened.value()).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void SetUp() override {
    if (window_ == nullptr) GTEST_SKIP() << "no display for a window";
    h_ = std::make_unique<EngineHarness>();
    h_->engine().setConsoleLog(false);
    RegisterGameScenes(h_->engine());
    RegisterGameCars();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      window_->PollEvents(h_->engine());
      h_->Step(EngineHarness::kFrame);
    }
  }

  // Kept in $CC_PICTURE_DIR when that is set, to look at; else in a folder of the test's own.
  Picture Draw(const std::string& name) {
    window_->Render(h_->engine());
    const char* keep = std::getenv("CC_PICTURE_DIR");
    const auto file = (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : dir_.path()) / (name + ".png");
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(file, error)) << error;
    window_->SwapBuffers();
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels != nullptr) {
      picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
      stbi_image_free(pixels);
    }
    return picture;
  }

  static DesktopWindow* window_;
  std::unique_ptr<EngineHarness> h_;
  test::TempDir dir_;
};

DesktopWindow* ScreenPictures::window_ = nullptr;

// The share of points whose pixel is within `tolerance` of the colour.
float ShareNear(const Picture& picture, const std::vector<Vector2>& points, Rgb colour, float tolerance) {
  if (points.empty()) return 0;
  int near = 0;
  for (const Vector2& p : points) near += picture.At(p.x, p.y).Distance(colour) <= tolerance ? 1 : 0;
  return static_cast<float>(near) / static_cast<float>(points.size());
}

TEST_F(ScreenPictures, TheGarageWithACategoryOpenShowsItsPanelAloneOnItsOwnBackdrop) {
  ASSERT_TRUE(h_->LoadScene(scene_names::kGarage));
  Frames(30);
  const std::vector<UiDrawItem> before = CollectUiDrawItems(kHeight);
  const UiDrawItem* platesPanel = Item(before, "PlatesAndKitsPanel", UiWidgetKind::Image);
  ASSERT_NE(platesPanel, nullptr) << "the garage opens on the plate editor";
  const ScreenRect platesArea = platesPanel->rect;
  test::Press(*h_, "PaintCategory");
  Frames(3);
  const Picture picture = Draw("garage_paint_open");
  ASSERT_EQ(picture.width, kWidth);
  const std::vector<UiDrawItem> items = CollectUiDrawItems(kHeight);
  const UiDrawItem* panel = Item(items, "PaintPanel", UiWidgetKind::Image);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Item(items, "PlatesAndKitsPanel", UiWidgetKind::Image), nullptr) << "one category at a time";

  // The backdrop: near-white all over where none of its pieces stands, whatever is behind.
  const Image* backdrop = panel->widget->gameObject().GetComponent<Image>();
  const Color c = backdrop->color;
  const Rgb lightest = Expected({c.r * c.a + (1 - c.a), c.g * c.a + (1 - c.a), c.b * c.a + (1 - c.a), 1});
  const Rgb darkest = Expected({c.r * c.a, c.g * c.a, c.b * c.a, 1});
  const std::vector<Vector2> bare = BarePoints(items, *panel, panel->rect);
  ASSERT_GT(bare.size(), 100u);
  int onBackdrop = 0;
  for (const Vector2& p : bare) {
    const Rgb seen = picture.At(p.x, p.y);
    onBackdrop += seen.r >= darkest.r - 4 && seen.r <= lightest.r + 4 && seen.g >= darkest.g - 4 && seen.b >= darkest.b - 4 ? 1 : 0;
  }
  EXPECT_GT(static_cast<float>(onBackdrop) / static_cast<float>(bare.size()), 0.97f) << "the panel is drawn behind its pieces";

  // Its buttons in their own colour, beside their captions.
  int buttons = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    if (item.kind != UiWidgetKind::Button || !item.tinted || !Inside(&item.widget->transform(), panel->widget->gameObject())) continue;
    // A button drawn over by a later one (the random colour under its lock) is judged as that one.
    bool covered = false;
    for (std::size_t j = i + 1; j < items.size(); ++j) covered = covered || (items[j].kind == UiWidgetKind::Button && items[j].rect.Overlaps(item.rect));
    if (covered) continue;
    const std::vector<Vector2> edge = {{item.rect.xMin + 6, item.rect.yMin + item.rect.height / 2},
                                       {item.rect.xMin + item.rect.width - 6, item.rect.yMin + item.rect.height / 2}};
    EXPECT_GT(ShareNear(picture, edge, Expected(item.tint), 40), 0.99f) << item.widget->gameObject().name() << " in its colour";
    ++buttons;
  }
  EXPECT_GE(buttons, 3) << "buy, undo and the random colour's lock";

  // Where the plate panel stood and the paint panel does not, the garage shows again.
  std::vector<Vector2> uncovered;
  for (float y = platesArea.yMin + 10; y < platesArea.yMin + platesArea.height - 10; y += 12)
    for (float x = platesArea.xMin + 10; x < platesArea.xMin + platesArea.width - 10; x += 12)
      if (!Grown(panel->rect, 4).Contains({x, y})) uncovered.push_back({x, y});
  ASSERT_GT(uncovered.size(), 50u);
  EXPECT_LT(ShareNear(picture, uncovered, lightest, 24), 0.2f) << "the plate panel is shut, not drawn under the paint";
}

TEST_F(ScreenPictures, TheMenusOnlinePanelHidesTheMenuButtonsBeneathItsWindow) {
  ASSERT_TRUE(h_->LoadScene(scene_names::kMainMenu));
  Frames(3);
  ASSERT_TRUE(test::WaitFor(*h_, [] { return GameObject::Find(ConsentForm::kAcceptButton) != nullptr; }));
  test::ReachMenu(*h_);
  Frames(3);
  const std::vector<UiDrawItem> menu = CollectUiDrawItems(kHeight);
  test::Press(*h_, "OnlineButton");
  Frames(3);
  const Picture picture = Draw("menu_online_open");
  ASSERT_EQ(picture.width, kWidth);
  const std::vector<UiDrawItem> items = CollectUiDrawItems(kHeight);
  const UiDrawItem* window = nullptr;
  for (const UiDrawItem& item : items)
    if (item.kind == UiWidgetKind::Image && item.widget->gameObject().name() == "Window" &&
        Inside(&item.widget->transform(), *GameObject::Find("OnlinePanel")))
      window = &item;
  ASSERT_NE(window, nullptr);
  const Rgb colour = Expected(window->widget->gameObject().GetComponent<Image>()->color);

  // The window's own colour wherever none of its pieces stands.
  const std::vector<Vector2> bare = BarePoints(items, *window, window->rect);
  ASSERT_GT(bare.size(), 100u);
  EXPECT_GT(ShareNear(picture, bare, colour, 10), 0.97f) << "the online panel has a backdrop of its own";

  // Each menu button beneath the window: none of it shows through.
  int beneath = 0;
  for (const char* name : {"PlayButton", "ShowroomButton", "GarageButton", "OnlineButton", "SettingsButton"}) {
    const UiDrawItem* button = test::DrawnControl(menu, name);
    if (button == nullptr || !button->rect.Overlaps(window->rect)) continue;
    const ScreenRect& b = button->rect;
    const ScreenRect& w = window->rect;
    const ScreenRect shared{std::max(b.xMin, w.xMin), std::max(b.yMin, w.yMin),
                            std::min(b.xMin + b.width, w.xMin + w.width) - std::max(b.xMin, w.xMin),
                            std::min(b.yMin + b.height, w.yMin + w.height) - std::max(b.yMin, w.yMin)};
    // Between and beside the panel's own controls, where its backdrop (or a caption's empty box) is.
    const std::vector<Vector2> points = BarePoints(items, *window, shared, 3, 2, true);
    if (points.size() < 20) continue;
    EXPECT_GT(ShareNear(picture, points, colour, 10), 0.9f) << name << " shows through the online panel";
    ++beneath;
  }
  EXPECT_GE(beneath, 2) << "the panel stands over the menu's buttons";
}

}  // namespace
}  // namespace cc
