#pragma once
// Reads a flat JSON object of settings into a map; a malformed file is logged and ignored.

#include <filesystem>
#include <map>
#include <string>

namespace cc {

bool LoadSettingsFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& into);

}  // namespace cc
