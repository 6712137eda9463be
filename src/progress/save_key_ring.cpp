#include "progress/save_key_ring.h"

#include <algorithm>

#include "platform/base/json.h"
#include "platform/core/settings.h"
#include "platform/storage/preferences.h"
#include "progress/save_scrambler.h"

namespace cc {
namespace {

std::string BuiltInKey() { return Settings::BuiltIn("save.cryptoKey"); }

}  // namespace

std::vector<std::string> SaveKeyRing::Keys() {
  std::vector<std::string> keys;
  if (!PlayerPrefs::HasKey(kPreferenceKey)) return keys;
  auto bytes = SaveScrambler::Decrypt(PlayerPrefs::GetString(kPreferenceKey), BuiltInKey());
  if (!bytes) return keys;
  auto parsed = ParseJson(bytes.value());
  if (!parsed || !ReadValue(parsed.value(), keys)) return {};
  if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
  return keys;
}

void SaveKeyRing::Remember(std::string_view key) {
  std::vector<std::string> keys = Keys();
  if (keys.empty() && key == BuiltInKey()) return;
  if (!keys.empty() && keys.front() == key) return;
  std::erase(keys, std::string(key));
  keys.insert(keys.begin(), std::string(key));
  if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
  Json list = Json::array();
  for (const std::string& each : keys) list.push_back(each);
  PlayerPrefs::SetString(kPreferenceKey, SaveScrambler::Encrypt(ToCompactJson(list), BuiltInKey()));
}

}  // namespace cc
