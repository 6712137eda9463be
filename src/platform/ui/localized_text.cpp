/*
 * Resolves a text entry and delivers it to a Text and to two sets of listeners, on enabling and on
 * locale changes while enabled. The free functions attach such a component to a text or reuse the
 * one already writing to it, then refresh it at once.
 */
#include "platform/ui/localized_text.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"

namespace cc {

void LocalizedText::RefreshString() {
  if (entry.IsEmpty()) return;
  // Resolved once, so the Text and both events get the same string; the Text is written first and
  // already shows it when listeners run.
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

LocalizedText* Localize(Text& text, std::string key, std::vector<std::string> arguments) {
  GameObject& object = text.gameObject();
  LocalizedText* localized = nullptr;
  for (LocalizedText* candidate : object.GetComponents<LocalizedText>())
    if (candidate->target.get() == &text || (!candidate->target && object.GetComponent<Text>() == &text)) localized = candidate;
  if (localized == nullptr) {
    // If adding enables the component at once, its entry is still empty and that refresh does
    // nothing; the RefreshString call below does the first fill.
    localized = object.AddComponent<LocalizedText>();
    localized->target = &text;
  }
  localized->entry.table = "Game";
  localized->entry.key = std::move(key);
  localized->entry.arguments = std::move(arguments);
  localized->RefreshString();
  return localized;
}

LocalizedText* LocalizeCaption(Button& button, std::string key, std::vector<std::string> arguments) {
  Text* caption = button.GetComponentInChildren<Text>(true);
  return caption != nullptr ? Localize(*caption, std::move(key), std::move(arguments)) : nullptr;
}

Text* Localized(Text* text, std::string key, std::vector<std::string> arguments) {
  if (text != nullptr) Localize(*text, std::move(key), std::move(arguments));
  return text;
}

Button* Localized(Button* button, std::string key, std::vector<std::string> arguments) {
  if (button != nullptr) LocalizeCaption(*button, std::move(key), std::move(arguments));
  return button;
}

}  // namespace cc
