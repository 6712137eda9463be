// One row of the preferences file as a damaged or hostile file may hold it: decoding gives a value
// of the kind the row names or an error, and the text kept of an unreadable row is its bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/storage/preference_row.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  cc::StoredPreferenceRow row;
  row.kind = static_cast<std::int8_t>(data[0]);
  row.storage = static_cast<cc::StoredPreferenceRow::Storage>(data[1] % 5);
  const std::uint8_t* rest = data + 2;
  const std::size_t restSize = size - 2;
  if (restSize >= sizeof(std::int64_t)) std::memcpy(&row.integer, rest, sizeof row.integer);
  if (restSize >= sizeof(double)) std::memcpy(&row.real, rest, sizeof row.real);
  row.bytes.assign(reinterpret_cast<const char*>(rest), restSize);

  const auto value = cc::DecodePreferenceRow(row);
  const std::string kept = cc::StoredValueText(row);
  using Storage = cc::StoredPreferenceRow::Storage;
  if ((row.storage == Storage::kText || row.storage == Storage::kBlob) && kept != row.bytes) std::abort();
  if (value.ok()) {
    const auto& decoded = value.value();
    if (row.kind == cc::kPreferenceText && std::get<std::string>(decoded) != row.bytes) std::abort();
    if (row.kind == cc::kPreferenceInt && std::get<int>(decoded) != row.integer) std::abort();
    if (row.kind == cc::kPreferenceFloat && !std::holds_alternative<float>(decoded)) std::abort();
  }
  return 0;
}
