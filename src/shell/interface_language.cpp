/*
 * Restores the stored interface language and fills the drop-down with the available ones. The
 * list's order ties it together: options follow AvailableLocales, so a chosen index leads straight
 * back to its locale.
 */
#include "shell/interface_language.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/ui/localization.h"

namespace cc {
namespace {

// Each language under its own name, as players look for it.
std::string DisplayName(const std::string& locale) {
  const std::string key = "language." + locale;
  // A locale without a name entry is listed by its code: "de" looks for "language.de" and
  // otherwise shows "de".
  return Localization::HasString(key) ? Translate(key) : locale;
}

}  // namespace

void InterfaceLanguage::ApplyStored() {
  if (!PlayerPrefs::HasKey(kLanguageKey)) return;
  const std::string stored = PlayerPrefs::GetString(kLanguageKey);
  const auto& known = Localization::AvailableLocales();
  // A stored language the game does not offer is ignored with a warning, and the preference itself
  // is left alone.
  if (std::find(known.begin(), known.end(), stored) == known.end()) {
    Log::Warning("InterfaceLanguage: the stored language '" + stored + "' is not one of the game's; it stays " +
                 Localization::SelectedLocale());
    return;
  }
  if (stored != Localization::SelectedLocale()) Localization::SetSelectedLocale(stored);
}

void InterfaceLanguage::Awake() {
  // Must precede the selection below, which reads the locale now in force.
  ApplyStored();
  Dropdown* list = dropdown.get();
  if (list == nullptr) return;
  const auto& locales = Localization::AvailableLocales();
  list->ClearOptions();
  for (const std::string& locale : locales) list->options.push_back({DisplayName(locale), nullptr});
  const auto chosen = std::find(locales.begin(), locales.end(), Localization::SelectedLocale());
  // Set silently, and before the listener is added, so filling the list is not taken for a
  // player's choice.
  list->SetValueWithoutNotify(static_cast<int>(chosen - locales.begin()));
  list->RefreshShownValue();
  list->onValueChanged.AddListener(this, &InterfaceLanguage::Choose);
}

void InterfaceLanguage::Choose(int index) {
  const auto& locales = Localization::AvailableLocales();
  if (index < 0 || index >= static_cast<int>(locales.size())) return;
  const std::string& locale = locales[static_cast<std::size_t>(index)];
  // Stored only once the switch has succeeded, so a refused locale never reaches the preferences.
  if (!Localization::SetSelectedLocale(locale)) return;
  PlayerPrefs::SetString(kLanguageKey, locale);
  PlayerPrefs::Save();
}

}  // namespace cc
