/*
 * Answers each setting lookup from the current engine's settings map; with no engine running,
 * reads give their fallback or built-in value and Set does nothing.
 */
#include "platform/core/settings.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings_builtin.h"

namespace cc {

std::string Settings::Text(std::string_view name, std::string_view fallback) {
  if (Engine* engine = Engine::Current()) {
    auto found = engine->settings().find(name);
    if (found != engine->settings().end()) return found->second;
  }
  return std::string(fallback);
}

std::string Settings::TextOrBuiltIn(std::string_view name) {
  std::string value = Text(name);
  return value.empty() ? BuiltIn(name) : value;
}

std::string Settings::BuiltIn(std::string_view name) { return std::string(BuiltInSetting(name).value_or("")); }

bool Settings::Has(std::string_view name) {
  Engine* engine = Engine::Current();
  // A name set to empty text still counts as present, so Flag warns about it instead of falling
  // back silently.
  return engine != nullptr && engine->settings().find(name) != engine->settings().end();
}

bool Settings::Flag(std::string_view name, bool fallback) {
  // A name that is not set gives the fallback without a log line. The match is exact: "yes" with a
  // fallback of false logs a warning and gives false.
  if (!Has(name)) return fallback;
  const std::string text = Text(name);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  Log::Warning("Setting " + std::string(name) + " = '" + text + "' is not true or false; " +
               (fallback ? "true" : "false") + " is used");
  return fallback;
}

void Settings::Set(std::string name, std::string value) {
  if (Engine* engine = Engine::Current()) engine->settings()[std::move(name)] = std::move(value);
}

}  // namespace cc
