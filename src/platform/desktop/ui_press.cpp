/*
 * Looks a control up by its object's name in the list of things to draw, clicks the middle of its
 * rectangle through a headless driver the size of the screen, and compares the id that took the
 * press with the id it aimed at.
 */
#include "platform/desktop/ui_press.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/desktop/ui_headless_driver.h"
#include "platform/desktop/ui_layout.h"
#include "platform/render/screen.h"

namespace cc {

UiPress PressDrawnControl(std::string_view name) {
  UiPress press;
  const std::vector<UiDrawItem> items = CollectUiDrawItems(Screen::height());
  const UiDrawItem* control = nullptr;
  for (const UiDrawItem& item : items)
    if (item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image && item.widget->gameObject().name() == name) {
      control = &item;
      break;
    }
  // Covers a name that is not drawn: `drawn` and `reached` stay false and no click is made.
  if (control == nullptr) return press;
  press.drawn = true;
  press.at = control->rect;
  const ObjectId id = control->widget->id();
  UiHeadlessDriver ui(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const UiPointerState state = ui.Click({press.at.xMin + press.at.width / 2, press.at.yMin + press.at.height / 2});
  press.reached = state.activated == id;
  if (!press.reached) {
    Engine* engine = Engine::Current();
    // A null result, whether nothing was activated or no component resolves, is reported as
    // "nothing".
    const auto* got = engine != nullptr ? dynamic_cast<const Component*>(engine->Resolve(state.activated)) : nullptr;
    press.wentTo = got != nullptr ? got->gameObject().name() : std::string("nothing");
  }
  return press;
}

}  // namespace cc
