#pragma once
// The game's texts in the player's language. String tables are data files of the content folder,
// data/strings/<locale>.json, each a flat object of key -> text (UTF-8); they are read on first
// use in a run. The selected locale is "ru" until changed; "ru", "uz" and "en" are available.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"

namespace cc {

class Localization {
 public:
  using Token = std::uint64_t;

  static const std::vector<std::string>& AvailableLocales();
  static std::string SelectedLocale();
  // An unknown locale is refused with a warning; the selection stays as it was.
  static bool SetSelectedLocale(std::string_view locale);

  // The text of `key` in the selected locale. A missing key gives the key itself, with one
  // warning per locale and key. `table` names the group of texts in messages only: a locale's
  // keys form one set.
  static std::string GetString(std::string_view table, std::string_view key);
  static bool HasString(std::string_view key);

  // Raised after the selected locale changed (localised texts refresh themselves); none while
  // no engine runs.
  static Event<>* LocaleChanged();

  // "{0}", "{1}" ... replaced by the arguments; other braces stay as written.
  static std::string FormatArguments(std::string_view pattern, const std::vector<std::string>& arguments);
};

// The game's text of `key` in the player's language, "{0}", "{1}" ... filled with `arguments`.
std::string Translate(std::string_view key, const std::vector<std::string>& arguments = {});

// Money as every screen shows it: thousands grouped, no decimals ("65,000,000").
std::string FormatMoney(std::int64_t amount);

}  // namespace cc
