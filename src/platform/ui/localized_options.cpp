/*
 * Fills a dropdown's option texts from their keys, skipping the work while locale and key count
 * match the last pass.
 */
#include "platform/ui/localized_options.h"

#include "platform/ui/localization.h"
#include "platform/ui/ui_dropdown.h"

namespace cc {

void LocalizedOptions::Apply() {
  auto* list = GetComponent<Dropdown>();
  if (list == nullptr) return;
  const std::string locale = Localization::SelectedLocale();
  if (locale == appliedLocale_ && appliedCount_ == keys.size()) return;
  // Recorded only once a dropdown was found, so one added later still gets its texts.
  appliedLocale_ = locale;
  appliedCount_ = keys.size();
  list->options.resize(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) list->options[i].text = Translate(keys[i]);
  list->RefreshShownValue();
}

}  // namespace cc
