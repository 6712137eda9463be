// Anchored UI rectangles: a panel pinned to a corner or edge stays there at every window size,
// stretched children fill their share of the parent, and a scaling canvas grows sizes and
// offsets with the window while the old pivot-relative placement stays as it was.
#include <gtest/gtest.h>

#include "platform/render/screen.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

// The lower left corner and the size in window pixels, with y growing upwards.
struct Expected {
  float xMin, yMin, width, height;
};

void ExpectRect(const ScreenRect& r, Expected e, const char* what) {
  EXPECT_FLOAT_EQ(r.xMin, e.xMin) << what;
  EXPECT_FLOAT_EQ(r.yMin, e.yMin) << what;
  EXPECT_FLOAT_EQ(r.width, e.width) << what;
  EXPECT_FLOAT_EQ(r.height, e.height) << what;
}

TEST(UiRectAnchors, CornerPanelsFollowTheWindowAndStretchedChildrenFillTheirShare) {
  EngineHarness h;
  GameObject* root = GameObject::Create("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("TopRight");
  panel->transform().SetParent(&root->transform(), false);
  auto* rect = panel->AddComponent<RectTransform>();
  // Anchor and pivot are both the top right corner, so the offset of -16 is the gap to the
  // window's edges. At 1280 by 720 the left edge is 1280 - 16 - 200 = 1064 and the bottom 720 - 16
  // - 100 = 604.
  rect->SetAnchor({1, 1});
  rect->pivot = {1, 1};
  rect->anchoredPosition = {-16, -16};
  rect->sizeDelta = {200, 100};
  GameObject* strip = GameObject::Create("Strip");
  strip->transform().SetParent(&panel->transform(), false);
  auto* stretched = strip->AddComponent<RectTransform>();
  stretched->SetStretch({0.25f, 0}, {0.75f, 1});
  // For a stretched rectangle this is added to the anchored span, so zero leaves exactly the
  // middle half: from 1064 + 0.25 * 200 = 1114, 100 wide.
  stretched->sizeDelta = {};

  struct Case {
    int width, height;
    bool scales;
    Expected panel, strip;
  };
  // Scaling multiplies sizes and offsets by the smaller ratio to 1280 by 720. At 1920 by 1080 that
  // is 1.5, so 16 becomes 24 and 200 becomes 300. At 640 by 720 the width gives 0.5 and the height
  // 1, so 0.5 is used.
  const Case cases[] = {
      {1280, 720, false, {1064, 604, 200, 100}, {1114, 604, 100, 100}},
      {800, 500, false, {584, 384, 200, 100}, {634, 384, 100, 100}},
      {1920, 1080, true, {1920 - 24 - 300, 1080 - 24 - 150, 300, 150}, {1920 - 24 - 225, 906, 150, 150}},
      {640, 720, true, {640 - 8 - 100, 720 - 8 - 50, 100, 50}, {640 - 8 - 75, 662, 50, 50}},  // the width limits
  };
  for (const Case& c : cases) {
    // No frame is stepped after the change, so the rectangles must be worked out from the current
    // window when asked.
    Screen::SetResolution(c.width, c.height);
    canvas->scaleWithScreenSize = c.scales;
    ExpectRect(rect->ScreenRectangle(), c.panel, "panel");
    ExpectRect(stretched->ScreenRectangle(), c.strip, "strip");
  }
}

TEST(UiRectAnchors, WithoutAnchorsAChildStillMeasuresFromItsParentsPivot) {
  EngineHarness h;
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  auto* outer = root->AddComponent<RectTransform>();
  outer->anchoredPosition = {640, 360};
  outer->sizeDelta = {1280, 720};
  GameObject* child = GameObject::Create("Ok");
  child->transform().SetParent(&root->transform(), false);
  auto* rect = child->AddComponent<RectTransform>();
  rect->anchoredPosition = {0, 100};
  rect->sizeDelta = {200, 50};
  // The child's centre is the parent's pivot plus its offset, (640, 360) + (0, 100) = (640, 460).
  // Half of 200 by 50 taken off gives the corner (540, 435).
  ExpectRect(rect->ScreenRectangle(), {540, 435, 200, 50}, "legacy");
  EXPECT_EQ(rect->ScreenPosition(), (Vector2{640, 460}));
}

}  // namespace
}  // namespace cc
