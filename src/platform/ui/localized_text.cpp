#include "platform/ui/localized_text.h"

namespace cc {

void LocalizedText::RefreshString() {
  if (entry.IsEmpty()) return;
  const std::string resolved = entry.GetLocalizedString();
  Text* text = target ? target.get() : GetComponent<Text>();
  if (text != nullptr) text->text = resolved;
  entry.StringChanged.Invoke(resolved);
  onUpdateString.Invoke(resolved);
}

void LocalizedText::OnEnable() {
  if (Event<>* changed = Localization::LocaleChanged()) changed->AddListener(this, &LocalizedText::RefreshString);
  RefreshString();
}

// A hidden text catches up when it is shown again.
void LocalizedText::OnDisable() { subscriptions().EndAll(); }

}  // namespace cc
