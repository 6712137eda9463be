/*
 * Keeps a chosen index within the options, with a caption copied from the chosen one. Adding
 * options or editing one leaves the caption as it was until RefreshShownValue runs.
 */
#include "platform/ui/ui_dropdown.h"

#include "platform/base/math.h"

namespace cc {

void Dropdown::Set(int index, bool notify) {
  const int last = static_cast<int>(options.size()) - 1;
  const int clamped = last < 0 ? 0 : Clamp(index, 0, last);
  // Index 0 on a newly filled list counts as no change, so the caption still needs
  // RefreshShownValue.
  if (clamped == value_) return;
  value_ = clamped;
  // Comes before the listeners, so they already read the new caption.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options.push_back({text, nullptr});
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
  caption_ = valid ? options[static_cast<std::size_t>(value_)].text : std::string();
  if (Text* caption = captionText.get()) caption->text = caption_;
}

}  // namespace cc
