#include "scenes/garage/garage_panel_place.h"

#include "garage/customization_canvas.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

// The panels' strip: right of the exit button (16 + 200 wide), to 16 from the right edge.
constexpr float kStripLeft = 232;
constexpr float kStripRight = 16;
constexpr float kBottom = 16;

}  // namespace

void PinGaragePanel(GameObject& panel, float width) {
  // Centred in the strip, whatever the panel's width; the strip keeps to the bottom edge.
  const float centre = (kStripLeft - kStripRight) / 2;
  Pin(panel, {0.5f, 0}, {0.5f, 0.5f}, {centre, kBottom + kGaragePanelHeight / 2}, {width, kGaragePanelHeight});
}

void AddGaragePanelClose(GameObject& panel, CustomizationCanvas& menu) {
  Button* close = AddButton(panel, "ClosePanel", "✕");
  Pin(close->gameObject(), {1, 1}, {1, 1}, {-8, -6}, {40, 32});
  close->onClick.AddListener(&menu, &CustomizationCanvas::CloseClass);
}

}  // namespace cc
