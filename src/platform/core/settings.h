#pragma once
// Settings of the build and the installation: keys and identifiers that the game must not carry
// as literals (save scrambling key, analytics API key, ad unit ids). Defaults come from the
// content folder's settings.json; a settings.json in the player's data folder and the command
// line (--set name=value) override them.

#include <string>
#include <string_view>

namespace cc {

class Settings {
 public:
  // The value, or the fallback when the setting is unknown.
  static std::string Text(std::string_view name, std::string_view fallback = "");
  // The value when it is set and not empty, else the built-in one (empty for a setting without
  // one): for keys that the stored data depends on, where a slip in a settings file must not count.
  static std::string TextOrBuiltIn(std::string_view name);
  static std::string BuiltIn(std::string_view name);
  static bool Has(std::string_view name);
  // A switch: "true"/"1" or "false"/"0"; anything else is logged and the fallback used.
  static bool Flag(std::string_view name, bool fallback);
  static void Set(std::string name, std::string value);
};

}  // namespace cc
