#include "platform/core/settings_builtin.h"

#include <array>
#include <utility>

namespace cc {
namespace {

// The same values as the content folder's settings.json; a test keeps the two equal.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kBuiltIn{{
    {"save.cryptoKey", "LgZ4DKyc7DJ1g7cEIah03IuIvoswdCguft9or8yBJ2jy0LkrtVWQC0Ui4dPkyUycVBXEiTXHs61"},
    {"analytics.apiKey", "c892c14b-11c4-4c0a-aae8-3ad3c71bf285"},
}};

}  // namespace

std::optional<std::string_view> BuiltInSetting(std::string_view name) {
  for (const auto& [key, value] : kBuiltIn)
    if (key == name) return value;
  return std::nullopt;
}

}  // namespace cc
