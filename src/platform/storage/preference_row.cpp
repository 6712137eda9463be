/*
 * Turns a stored row into a typed value, accepting only the pairings of kind and column type that
 * the writer produces, plus text kept as bytes. A row that fits none of them gets an error naming
 * both. StoredValueText then gives its raw content as text, so the load can keep it under another
 * key.
 */
#include "platform/storage/preference_row.h"

#include <bit>
#include <cstdio>
#include <limits>

namespace cc {
namespace {

const char* StorageName(StoredPreferenceRow::Storage storage) {
  switch (storage) {
    case StoredPreferenceRow::Storage::kInteger: return "an integer";
    case StoredPreferenceRow::Storage::kReal: return "a real number";
    case StoredPreferenceRow::Storage::kText: return "text";
    case StoredPreferenceRow::Storage::kBlob: return "bytes";
    case StoredPreferenceRow::Storage::kNull: return "nothing";
  }
  return "unknown";
}

}  // namespace

Result<PreferenceValue> DecodePreferenceRow(const StoredPreferenceRow& row) {
  using R = Result<PreferenceValue>;
  using Storage = StoredPreferenceRow::Storage;
  if (row.kind == kPreferenceText && (row.storage == Storage::kText || row.storage == Storage::kBlob))
    return R::Ok(PreferenceValue(row.bytes));
  // Range-checked before the cast: kind 0 holding 3000000000 is refused, not wrapped to a negative
  // int.
  if (row.kind == kPreferenceInt && row.storage == Storage::kInteger && row.integer >= std::numeric_limits<int>::min() &&
      row.integer <= std::numeric_limits<int>::max())
    return R::Ok(PreferenceValue(static_cast<int>(row.integer)));
  // The integer is the float's unsigned 32-bit pattern: 1065353216 is 0x3F800000 and reads back as
  // 1.0.
  if (row.kind == kPreferenceFloat && row.storage == Storage::kInteger && row.integer >= 0 &&
      row.integer <= std::numeric_limits<std::uint32_t>::max())
    return R::Ok(PreferenceValue(std::bit_cast<float>(static_cast<std::uint32_t>(row.integer))));
  return R::Fail("kind " + std::to_string(row.kind) + " holding " + StorageName(row.storage));
}

std::string StoredValueText(const StoredPreferenceRow& row) {
  using Storage = StoredPreferenceRow::Storage;
  switch (row.storage) {
    case Storage::kInteger: return std::to_string(row.integer);
    case Storage::kReal: {
      char text[64];
      // 17 significant digits are enough to get the same double back.
      std::snprintf(text, sizeof text, "%.17g", row.real);
      return text;
    }
    case Storage::kText:
    case Storage::kBlob: return row.bytes;
    case Storage::kNull: return "";
  }
  return "";
}

}  // namespace cc
