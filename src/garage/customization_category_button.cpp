/*
 * Runs the bound menu method first and recolours the buttons after it; without a menu or a bound
 * method a press changes nothing.
 */
#include "garage/customization_category_button.h"

#include "platform/ui/ui.h"

namespace cc {

void CustomizationCategoryButton::Press() {
  CustomizationCanvas* m = menu.get();
  if (m == nullptr || select == nullptr) return;
  Button* pressed = GetComponent<Button>();
  (m->*select)();
  m->CheckButtonColors(pressed);
  // A press on the rim colour button itself skips this reset and keeps its new highlight.
  if (Button* rimColour = m->rimColorButton.get(); rimColour != nullptr && rimColour != pressed)
    if (auto* image = rimColour->GetComponent<Image>()) image->color = m->orgButtonColor;
}

}  // namespace cc
