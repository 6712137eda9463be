#include "platform/core/settings.h"

#include "platform/core/engine.h"

namespace cc {

std::string Settings::Text(std::string_view name, std::string_view fallback) {
  if (Engine* engine = Engine::Current()) {
    auto found = engine->settings().find(name);
    if (found != engine->settings().end()) return found->second;
  }
  return std::string(fallback);
}

bool Settings::Has(std::string_view name) {
  Engine* engine = Engine::Current();
  return engine != nullptr && engine->settings().find(name) != engine->settings().end();
}

void Settings::Set(std::string name, std::string value) {
  if (Engine* engine = Engine::Current()) engine->settings()[std::move(name)] = std::move(value);
}

}  // namespace cc
