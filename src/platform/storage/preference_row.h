#pragma once
// One stored row of the preferences file as read back: its kind byte and its value column, and
// the value the game gets from it, or why it cannot be read.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/base/result.h"

namespace cc {

using PreferenceValue = std::variant<int, float, std::string>;

// How each value is kept in the file. Floats are kept as their 32-bit pattern so that every value,
// NaN included, reads back bit for bit.
enum PreferenceKind : int { kPreferenceInt = 0, kPreferenceFloat = 1, kPreferenceText = 2 };

struct StoredPreferenceRow {
  enum class Storage { kInteger, kReal, kText, kBlob, kNull };
  std::int64_t kind = 0;
  Storage storage = Storage::kNull;
  std::int64_t integer = 0;  // kInteger
  double real = 0;           // kReal
  std::string bytes;         // kText, kBlob
};

[[nodiscard]] Result<PreferenceValue> DecodePreferenceRow(const StoredPreferenceRow& row);
// The stored value as text, byte for byte where it is text: what a backup of the row keeps.
std::string StoredValueText(const StoredPreferenceRow& row);

}  // namespace cc
