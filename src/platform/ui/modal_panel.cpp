/*
 * Builds a modal panel out of a canvas, an overlay and two children. The shade is created before
 * the window, so hierarchy drawing order puts the window over it.
 */
#include "platform/ui/modal_panel.h"

#include "platform/ui/ui.h"
#include "platform/ui/ui_building.h"

namespace cc {

GameObject* MakeModalPanel(GameObject& root, const ModalPanelStyle& style) {
  auto* canvas = root.GetComponent<Canvas>();
  // A canvas already on `root` is reused, but its sorting and scaling settings are overwritten.
  if (canvas == nullptr) canvas = root.AddComponent<Canvas>();
  canvas->sortingOrder = style.sortingOrder;
  canvas->overrideSorting = true;
  canvas->scaleWithScreenSize = true;
  if (root.GetComponent<UiOverlay>() == nullptr) root.AddComponent<UiOverlay>();

  GameObject* shade = Child(root, "Shade");
  auto* shadeRect = shade->AddComponent<RectTransform>();
  shadeRect->SetStretch({0, 0}, {1, 1});
  // With both corners anchored, zero here means no size beyond the stretched rectangle.
  shadeRect->sizeDelta = {};
  shade->AddComponent<Image>()->color = {0, 0, 0, 0.45f};

  GameObject* window = Child(root, "Window");
  Pin(*window, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, style.size);
  window->AddComponent<Image>()->color = style.colour;
  return window;
}

void SetModalClose(GameObject& root, Button* button) {
  if (auto* overlay = root.GetComponent<UiOverlay>()) overlay->closeButton = button;
}

}  // namespace cc
