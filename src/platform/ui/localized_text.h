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

}  // namespace cc
