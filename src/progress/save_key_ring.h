#pragma once
// The scrambling keys the save record has been written with on this data folder, newest first,
// kept beside the record (scrambled with the built-in key, never in the clear): a key setting
// that is added, changed or removed later must not turn the record, or a backup of it that the
// player puts back, unreadable.

#include <string>
#include <string_view>
#include <vector>

namespace cc {

class SaveKeyRing {
 public:
  static constexpr const char* kPreferenceKey = "EncryptedDataKey.keys";
  static constexpr std::size_t kMaxKeys = 8;

  // The keys noted so far; none when the row is absent or cannot be read.
  static std::vector<std::string> Keys();
  // Notes `key` as the newest (writes the store in memory only: the caller's save flushes it).
  // A data folder that only ever used the built-in key gets no row at all.
  static void Remember(std::string_view key);
};

}  // namespace cc
