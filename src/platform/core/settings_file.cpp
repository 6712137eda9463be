#include "platform/core/settings_file.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace cc {

bool LoadSettingsFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& into) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return false;
  std::ifstream stream(file, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("Settings file " + file.string() + " is not a JSON object; its values are ignored");
    return false;
  }
  for (const auto& [name, value] : parsed.items()) {
    if (value.is_string())
      into[name] = value.get<std::string>();
    else
      into[name] = value.dump();
  }
  return true;
}

}  // namespace cc
