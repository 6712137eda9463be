/*
 * Turns a JSON object into pairs of name and text and merges them into a settings map.
 * LoadSettingsFile reads the bytes and hands them to ReadSettingsText, which fills a map of its
 * own before it touches the caller's. Names already there are overwritten, so the source read last
 * wins.
 */
#include "platform/core/settings_file.h"

#include <fstream>
#include <sstream>

#include "platform/base/json.h"
#include "platform/core/log.h"

namespace cc {

bool LoadSettingsFile(const std::filesystem::path& file, SettingsMap& into) {
  std::error_code error;
  // An absent file gives false without a log line, and so does a failed check, which this overload
  // reports through `error` instead of throwing.
  if (!std::filesystem::exists(file, error)) return false;
  std::ifstream stream(file, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  if (!stream && !stream.eof()) {
    Log::Error("Settings file " + file.string() + " cannot be read; its values are ignored");
    return false;
  }
  return ReadSettingsText(text.str(), file.string(), into);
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
    // The map holds only text: a string goes in without its JSON quotes, anything else as JSON
    // text.
    if (value.is_string())
      read[name] = value.get<std::string>();
    else
      read[name] = ToCompactJson(value);
  }
  for (auto& [name, value] : read) into[name] = std::move(value);
  return true;
}

}  // namespace cc
