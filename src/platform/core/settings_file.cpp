#include "platform/core/settings_file.h"

#include "platform/base/content_file.h"
#include "platform/base/json.h"
#include "platform/core/log.h"
#include "platform/core/settings_builtin.h"

namespace cc {

bool LoadSettingsFile(const std::filesystem::path& file, SettingsMap& into) {
  const ContentFileRead read = ReadContentFile(file, kMaxSettingsFileBytes);
  if (read.status == ContentFileRead::Status::kMissing) return false;
  if (read.status == ContentFileRead::Status::kRefused) {
    Log::Error("Settings file " + read.error + "; its values are ignored");
    return false;
  }
  return ReadSettingsText(read.text, file.string(), into);
}

bool ReadSettingsText(std::string_view text, std::string_view origin, SettingsMap& into) {
  // The game's depth-limited reader: a hostile file must not exhaust the stack.
  auto parsed = ParseJson(text);
  if (!parsed || !parsed.value().is_object()) {
    Log::Error("Settings file " + std::string(origin) + " is not a JSON object; its values are ignored" +
               (parsed ? std::string() : " (" + parsed.error() + ")"));
    return false;
  }
  SettingsMap read;
  for (const auto& [name, value] : parsed.value().items()) {
    if (value.is_string()) {
      read[name] = value.get<std::string>();
    } else if (BuiltInSetting(name)) {
      // Keys the stored data depends on are text; a number in their place is a slip, not a key.
      Log::Error("Setting '" + name + "' of " + std::string(origin) + " must be text; the value is ignored");
    } else {
      read[name] = ToCompactJson(value);
    }
  }
  for (auto& [name, value] : read) into[name] = std::move(value);
  return true;
}

}  // namespace cc
