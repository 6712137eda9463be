/*
 * Keeps a list of scrambling keys as a JSON array of texts in one preference row. Keys and
 * Remember both read it through ReadRing, which tells a row that cannot be read from an empty
 * list. Reading treats such a row as no keys, while writing first sets it aside under a backup
 * name.
 */
#include "progress/save_key_ring.h"

#include <algorithm>
#include <optional>

#include "platform/base/json.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/storage/preferences.h"
#include "progress/save_scrambler.h"

namespace cc {
namespace {

std::string BuiltInKey() { return Settings::BuiltIn("save.cryptoKey"); }

// The keys of the row, or none when it cannot be read.
std::optional<std::vector<std::string>> ReadRing() {
  // The built-in key is used here, not the configured one, so the list can still be opened after
  // the setting has changed.
  auto bytes = SaveScrambler::Decrypt(PlayerPrefs::GetString(SaveKeyRing::kPreferenceKey), BuiltInKey());
  if (!bytes) return std::nullopt;
  auto parsed = ParseJson(bytes.value());
  std::vector<std::string> keys;
  if (!parsed || !ReadValue(parsed.value(), keys)) return std::nullopt;
  if (keys.size() > SaveKeyRing::kMaxKeys) keys.resize(SaveKeyRing::kMaxKeys);
  return keys;
}

}  // namespace

std::vector<std::string> SaveKeyRing::Keys() {
  if (!PlayerPrefs::HasKey(kPreferenceKey)) return {};
  return ReadRing().value_or(std::vector<std::string>{});
}

void SaveKeyRing::Remember(std::string_view key) {
  if (PlayerPrefs::HasKey(kPreferenceKey) && !ReadRing()) {
    // Backups of the record may need those keys: the damaged row is kept, not written over.
    std::string backup = std::string(kPreferenceKey) + ".corrupt";
    for (int n = 2; PlayerPrefs::HasKey(backup); ++n) backup = std::string(kPreferenceKey) + ".corrupt." + std::to_string(n);
    PlayerPrefs::SetString(backup, PlayerPrefs::GetString(kPreferenceKey));
    Log::Warning(std::string("The list of save keys under '") + kPreferenceKey + "' cannot be read; it is kept under '" +
                 backup + "'");
    PlayerPrefs::DeleteKey(kPreferenceKey);
  }
  std::vector<std::string> keys = Keys();
  if (keys.empty() && key == BuiltInKey()) return;
  // A key that is already newest leaves the row as it is.
  if (!keys.empty() && keys.front() == key) return;
  // A known key moves to the front instead of appearing twice: A, B, C becomes C, A, B when C is
  // remembered. Past kMaxKeys the oldest falls off the end.
  std::erase(keys, std::string(key));
  keys.insert(keys.begin(), std::string(key));
  if (keys.size() > kMaxKeys) keys.resize(kMaxKeys);
  Json list = Json::array();
  for (const std::string& each : keys) list.push_back(each);
  PlayerPrefs::SetString(kPreferenceKey, SaveScrambler::Encrypt(ToCompactJson(list), BuiltInKey()));
}

}  // namespace cc
