#pragma once
// Reads a flat JSON object of settings into a map; a malformed file is logged and ignored.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace cc {

using SettingsMap = std::map<std::string, std::string, std::less<>>;

// Settings are a few dozen short texts; a larger file is not a settings file.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// False (and `into` untouched) when the file is absent, is no regular file of at most
// kMaxSettingsFileBytes, or is no readable JSON object.
bool LoadSettingsFile(const std::filesystem::path& file, SettingsMap& into);
// The same for a text already read; `origin` names it in the log.
bool ReadSettingsText(std::string_view text, std::string_view origin, SettingsMap& into);

}  // namespace cc
