#pragma once
// A component that keeps a UI text in the player's language: it resolves its entry when enabled
// and whenever the locale changes, writes it into `target` (the Text beside it when unset) and
// raises onUpdateString.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/localized_string.h"
#include "platform/core/object.h"
#include "platform/ui/ui_text.h"

namespace cc {

class Button;

class LocalizedText : public Component {
 public:
  LocalizedString entry;
  Ref<Text> target;
  UiEvent<const std::string&> onUpdateString;

  LocalizedText() = default;
  LocalizedText(const LocalizedText& other)
      : Component(other), entry(other.entry), target(other.target), onUpdateString(other.onUpdateString) {}

  void SetArguments(std::vector<std::string> arguments) { entry.arguments = std::move(arguments); }
  void RefreshString();

  void OnEnable() override;
  void OnDisable() override;
};

// Keeps `text` in the player's language: the text is filled at once and follows every change of
// the language from then on. A text already kept so takes the new key and arguments.
LocalizedText* Localize(Text& text, std::string key, std::vector<std::string> arguments = {});
// The same for the caption of a button (the first text among its children); null when it has none.
LocalizedText* LocalizeCaption(Button& button, std::string key, std::vector<std::string> arguments = {});
// For building screens: the same text or button back (null stays null), kept in the language.
Text* Localized(Text* text, std::string key, std::vector<std::string> arguments = {});
Button* Localized(Button* button, std::string key, std::vector<std::string> arguments = {});

}  // namespace cc
