/*
 * Parses a JSON object into a key-to-text table, refusing anything else with an error and skipping
 * single entries that are not strings.
 */
#include "platform/ui/string_table.h"

#include "platform/base/json.h"
#include "platform/core/log.h"

namespace cc {

bool ReadStringTable(std::string_view text, std::string_view origin, StringTable& table) {
  auto parsed = ParseJson(text);
  if (!parsed || !parsed.value().is_object()) {
    Log::Error("Localization: string table " + std::string(origin) + " is not a JSON object of texts");
    return false;
  }
  for (const auto& [key, value] : parsed.value().items()) {
    // emplace leaves a key already in the table unchanged.
    if (value.is_string())
      table.emplace(key, value.get<std::string>());
    else
      Log::Warning("Localization: entry '" + key + "' of " + std::string(origin) + " is not a text; skipped");
  }
  return true;
}

}  // namespace cc
