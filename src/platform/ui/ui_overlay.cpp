#include "platform/ui/ui_overlay.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_draw_order.h"

namespace cc {

void UiOverlay::Close() {
  if (Button* button = closeButton.get(); button != nullptr && button->IsInteractable()) {
    button->Click();
    return;
  }
  onClose.Invoke();
}

UiOverlay* TopmostOverlay() {
  UiOverlay* top = nullptr;
  VisitInDrawOrder([&top](const GameObject& object) {
    for (UiOverlay* overlay : object.GetComponents<UiOverlay>())
      if (overlay->enabled()) top = overlay;
  });
  return top;
}

}  // namespace cc
