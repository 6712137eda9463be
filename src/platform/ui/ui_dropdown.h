#pragma once
// A drop-down list of text options. The chosen index is clamped to the options; the caption
// text shows the chosen option after `RefreshShownValue` (setting the value refreshes it too).

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_text.h"

namespace cc {

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    SpritePtr image;
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;  // may be empty: the caption is still kept in captionString()
  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  void setValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Writes the chosen option's text into the caption (empty when there are no options).
  void RefreshShownValue();
  const std::string& captionString() const { return caption_; }

  // The player's choice from the open list (from the renderer).
  void Choose(int index) {
    if (IsInteractable()) setValue(index);
  }

 private:
  void Set(int index, bool notify);

  int value_ = 0;
  std::string caption_;
};

}  // namespace cc
