#include "scenes/main_menu/menu_screens_layout_building.h"

#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr float kEdge = 16;
constexpr float kColumnWidth = 400;
constexpr float kColumnX = 230;  // the two columns' centres, left and right of the screen's centre
constexpr float kTop = 250;      // the first row's centre, above the screen's centre

GameObject* Named(GameObject& parent, const char* name) {
  Transform* child = parent.transform().Find(name);
  return child != nullptr ? &child->gameObject() : nullptr;
}

void Align(GameObject* object, TextAnchor alignment) {
  if (object == nullptr) return;
  if (auto* text = object->GetComponent<Text>()) text->alignment = alignment;
}

// Fills one column from the top: a label over its control, or a button alone.
class Column {
 public:
  Column(GameObject& screen, float x) : screen_(screen), x_(x) {}

  void Labelled(const char* label, const char* control, float controlHeight = 32) {
    Put(label, 26);
    Align(Named(screen_, label), TextAnchor::MiddleLeft);
    Put(control, controlHeight);
    y_ -= 10;
  }
  void Single(const char* name, float height = 44) {
    Put(name, height);
    y_ -= 6;
  }
  // A value text and a button side by side.
  void Pair(const char* text, const char* button) {
    const float height = 44;
    if (GameObject* t = Named(screen_, text)) {
      Pin(*t, {0.5f, 0.5f}, {0.5f, 0.5f}, {x_ - kColumnWidth / 4, y_ - height / 2}, {kColumnWidth / 2 - 8, height});
      Align(t, TextAnchor::MiddleLeft);
    }
    if (GameObject* b = Named(screen_, button))
      Pin(*b, {0.5f, 0.5f}, {0.5f, 0.5f}, {x_ + kColumnWidth / 4, y_ - height / 2}, {kColumnWidth / 2 - 8, height});
    y_ -= height + 6;
  }

 private:
  void Put(const char* name, float height) {
    if (GameObject* object = Named(screen_, name))
      Pin(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, {x_, y_ - height / 2}, {kColumnWidth, height});
    y_ -= height + 2;
  }

  GameObject& screen_;
  float x_;
  float y_ = kTop + 16;
};

void TitleAndBack(GameObject& screen, const char* back) {
  if (GameObject* title = Named(screen, "Title")) {
    Pin(*title, {0.5f, 1}, {0.5f, 1}, {0, -12}, {600, 48});
    Align(title, TextAnchor::MiddleCenter);
  }
  if (GameObject* button = Named(screen, back)) Pin(*button, {0.5f, 0}, {0.5f, 0}, {0, kEdge}, {240, 48});
}

}  // namespace

void LayOutSettingsScreen(GameObject& screen) {
  TitleAndBack(screen, "SettingsBackButton");
  if (GameObject* fps = Named(screen, "FpsText")) {
    Pin(*fps, {1, 1}, {1, 1}, {-kEdge, -kEdge}, {140, 28});
    Align(fps, TextAnchor::MiddleRight);
  }
  Column left(screen, -kColumnX);
  left.Labelled("AntiAliasingSliderLabel", "AntiAliasingSlider");
  left.Labelled("FrameRateSliderLabel", "FrameRateSlider");
  left.Labelled("RenderScaleSliderLabel", "RenderScaleSlider");
  left.Labelled("SoundSliderLabel", "SoundSlider");
  left.Labelled("QualityLabel", "QualityDropdown");
  left.Single("ShadowsButton");
  left.Single("AmbientOcclusionButton");
  Column right(screen, kColumnX);
  right.Labelled("TrafficLabel", "TrafficSlider");
  right.Pair("TrafficText", "TrafficSaveButton");
  right.Labelled("LanguageLabel", "LanguageDropdown");
  right.Single("AdsPrivacyButton");
  right.Single("AdDiagnosticsButton");
  right.Single("WebsiteButton");
  if (GameObject* notice = Named(screen, "AudioDeviceNotice")) {
    Pin(*notice, {0.5f, 0}, {0.5f, 0}, {0, kEdge + 56}, {900, 30});
    Align(notice, TextAnchor::MiddleCenter);
  }
}

void LayOutDailyRewardsScreen(GameObject& screen) {
  TitleAndBack(screen, "DailyRewardsBackButton");
  if (GameObject* money = Named(screen, "RewardsMoneyText")) {
    Pin(*money, {1, 1}, {1, 1}, {-kEdge, -kEdge}, {300, 36});
    Align(money, TextAnchor::MiddleRight);
  }
  if (GameObject* status = Named(screen, "StatusText")) {
    Pin(*status, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {900, 40});
    Align(status, TextAnchor::MiddleCenter);
  }
  if (GameObject* grid = Named(screen, "RewardsGrid")) Pin(*grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {1120, 120});
  if (GameObject* claim = Named(screen, "ClaimButton")) Pin(*claim, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {300, 56});
}

}  // namespace cc
