#pragma once
// The installation's built-in setting values: what a key falls back to when no settings file or
// command line gives it, so a missing data/settings.json never changes how the game reads its data.

#include <optional>
#include <string_view>

namespace cc {

// The built-in value of a setting, or none for a setting without one.
std::optional<std::string_view> BuiltInSetting(std::string_view name);

}  // namespace cc
