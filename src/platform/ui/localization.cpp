/*
 * Looks up texts by locale and key and fills in their numbered arguments. Calls that depend on the
 * run fetch the current engine's LocalizationSystem, which holds the locale, the tables and the
 * keys already warned about, and they give a fixed fallback when no engine runs. A lookup goes
 * through TableOf, which loads a locale's file on the first request; Translate then passes the
 * text found to FormatArguments.
 */
#include "platform/ui/localization.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "platform/base/content_file.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/ui/localization_system.h"
#include "platform/ui/string_table.h"

namespace cc {
namespace {

const char* const kLocales[] = {"ru", "uz", "en"};
// 8 MiB (8,388,608 bytes), the size limit handed to ReadContentFile for one table.
constexpr std::size_t kMaxStringTableBytes = 8 << 20;

LocalizationSystem* Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->System<LocalizationSystem>() : nullptr;
}

bool IsAvailable(std::string_view locale) {
  for (const char* known : kLocales)
    if (locale == known) return true;
  return false;
}

}  // namespace

const LocalizationSystem::Table& LocalizationSystem::TableOf(const std::string& name) {
  auto found = tables.find(name);
  if (found != tables.end()) return found->second;
  // The empty table is stored before loading, so a failed read is remembered too: later calls
  // return this entry instead of trying the file and warning again.
  auto& table = tables[name];
  Load(name, table);
  return table;
}

void LocalizationSystem::Load(const std::string& name, Table& table) {
  Engine* engine = Engine::Current();
  const auto path = engine->contentDirectory() / "strings" / (name + ".json");
  const ContentFileRead read = ReadContentFile(path, kMaxStringTableBytes);
  if (read.status != ContentFileRead::Status::kRead) {
    Log::Warning("Localization: no string table " + path.string() + (read.error.empty() ? "" : " (" + read.error + ")"));
    return;
  }
  ReadStringTable(read.text, path.string(), table);
}

const std::vector<std::string>& Localization::AvailableLocales() {
  static const std::vector<std::string> locales(std::begin(kLocales), std::end(kLocales));
  return locales;
}

std::string Localization::SelectedLocale() {
  LocalizationSystem* system = Current();
  return system != nullptr ? system->locale : std::string("ru");
}

bool Localization::SetSelectedLocale(std::string_view locale) {
  LocalizationSystem* system = Current();
  if (system == nullptr) return false;
  if (!IsAvailable(locale)) {
    Log::Warning("Localization: unknown locale '" + std::string(locale) + "'; keeping '" + system->locale + "'");
    return false;
  }
  // Choosing the current locale again raises no event. Otherwise the field is set before Invoke,
  // because listeners resolve their texts during that call and must read the new locale.
  if (system->locale == locale) return true;
  system->locale = std::string(locale);
  system->localeChanged.Invoke();
  return true;
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
  LocalizationSystem* system = Current();
  if (system == nullptr) return std::string(key);
  const auto& strings = system->TableOf(system->locale);
  auto found = strings.find(key);
  if (found != strings.end()) return found->second;
  // The newline keeps locale and key apart within one set entry. The insert reports true only for
  // a new entry, so a missing text that is refreshed many times warns once per locale.
  std::string warned = system->locale + '\n' + std::string(key);
  if (system->warnedMissing.insert(std::move(warned)).second)
    Log::Warning("Localization: no text for '" + std::string(key) + "' (table '" + std::string(table) + "', locale '" +
                 system->locale + "')");
  return std::string(key);
}

bool Localization::HasString(std::string_view key) {
  LocalizationSystem* system = Current();
  if (system == nullptr) return false;
  const auto& strings = system->TableOf(system->locale);
  return strings.find(key) != strings.end();
}

Event<>* Localization::LocaleChanged() {
  LocalizationSystem* system = Current();
  return system != nullptr ? &system->localeChanged : nullptr;
}

std::string Localization::FormatArguments(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    out.append(pattern.substr(at, open - at));
    std::size_t close = open + 1;
    std::size_t index = 0;
    // Reads at most six digits, which keeps the index below 1,000,000 and free of overflow; a
    // seventh digit stands where the closing brace is expected, so the whole group stays as text.
    while (close < pattern.size() && close - open <= 6 && pattern[close] >= '0' && pattern[close] <= '9')
      index = index * 10 + static_cast<std::size_t>(pattern[close++] - '0');
    const bool placeholder = close > open + 1 && close < pattern.size() && pattern[close] == '}';
    if (placeholder && index < arguments.size()) {
      // The search resumes after the placeholder, so braces inside an argument are not expanded.
      // With the single argument "5", "x{0}/{1}" gives "x5/{1}": index 1 is out of range, so its
      // brace is copied and the rest follows as plain text.
      out.append(arguments[index]);
      at = close + 1;
    } else {
      out.push_back('{');
      at = open + 1;
    }
  }
  if (at < pattern.size()) out.append(pattern.substr(at));
  return out;
}

std::string Translate(std::string_view key, const std::vector<std::string>& arguments) {
  return Localization::FormatArguments(Localization::GetString("Game", key), arguments);
}

std::string FormatMoney(std::int64_t amount) { return FormatInt64(amount, "N0"); }

}  // namespace cc
