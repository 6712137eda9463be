/*
 * Resolves the entry once per refresh and hands the same text to the widget, then the entry's
 * listeners, then the component's own event.
 */
#include "platform/ui/localized_text.h"

namespace cc {

LocalizedText::~LocalizedText() {
  if (localeToken_ != 0) Localization::RemoveLocaleChangedListener(localeToken_);
}

void LocalizedText::RefreshString() {
  if (entry.IsEmpty()) return;
  const std::string resolved = entry.GetLocalizedString();
  Text* text = target ? target.get() : GetComponent<Text>();
  if (text != nullptr) text->text = resolved;
  entry.StringChanged.Invoke(resolved);
  onUpdateString.Invoke(resolved);
}

void LocalizedText::OnEnable() {
  // The listener holds a Ref and tests it, so a call arriving after the component is gone does
  // nothing.
  localeToken_ = Localization::AddLocaleChangedListener([self = Ref<LocalizedText>(this)] {
    if (self) self->RefreshString();
  });
  RefreshString();
}

void LocalizedText::OnDisable() {
  Localization::RemoveLocaleChangedListener(localeToken_);
  localeToken_ = 0;
}

}  // namespace cc
