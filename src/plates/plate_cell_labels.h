#pragma once
// The plate editor's characters, each drawn under the arrows that change it: digit i under the
// i-th digit arrows, letter i under the i-th letter arrows, the region code under the region
// arrows. The cells follow the arrows wherever the plate's layout (UR or FZ) moves them, and a
// cell whose arrows are hidden is hidden too.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_text.h"

namespace cc {

class Button;
class TuningManager;

class PlateCellLabels : public Component {
 public:
  Ref<TuningManager> editor;
  std::vector<Ref<Text>> digitCells;
  std::vector<Ref<Text>> letterCells;
  Ref<Text> regionCell;
  float row = 0;  // the cells' height in the editor, from its centre

  void LateUpdate() override;

 private:
  // Puts the cell under the button, showing `shown`; hides it when there is no button to follow.
  void Follow(Text* cell, const Button* button, const std::string& shown);
};

}  // namespace cc
