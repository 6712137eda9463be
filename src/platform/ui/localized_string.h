#pragma once
// A localised text entry held by a component: which text (table and key) and its arguments.
// `RefreshString()` resolves it in the selected locale and delivers the text to the
// StringChanged listeners; adding a listener does not deliver by itself. A copy carries the
// entry and its arguments but no listeners.

#include <string>
#include <vector>

#include "platform/ui/localization.h"
#include "platform/ui/ui_event.h"

namespace cc {

class LocalizedString {
 public:
  LocalizedString() = default;
  LocalizedString(std::string table_, std::string key_) : table(std::move(table_)), key(std::move(key_)) {}

  std::string table;
  std::string key;
  std::vector<std::string> arguments;  // replace "{0}", "{1}" ...
  UiEvent<const std::string&> StringChanged;

  bool IsEmpty() const { return key.empty(); }
  // The resolved text, without notifying anyone.
  std::string GetLocalizedString() const {
    return Localization::FormatArguments(Localization::GetString(table, key), arguments);
  }
  void RefreshString() {
    if (IsEmpty()) return;
    StringChanged.Invoke(GetLocalizedString());
  }
};

}  // namespace cc
