// The stored save record: whatever text is under the key, reading it either fails cleanly or gives
// a record that writes and reads back to the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // As plain JSON (the older form) and as a scrambled text.
  for (int form = 0; form < 2; ++form) {
    std::string json(text);
    if (form == 1) {
      auto decrypted = cc::SaveScrambler::Decrypt(text, "FuzzKey123");
      if (!decrypted.ok()) continue;
      json = decrypted.value();
    }
    const auto read = cc::ReadSaveRecordJson(json);
    if (!read.ok()) continue;
    const std::string written = cc::WriteSaveRecordJson(read.value().record);
    // The text written for saving is the one the JSON value would write.
    if (written != cc::ToCompactJson(cc::ToJson(read.value().record))) std::abort();
    const auto again = cc::ReadSaveRecordJson(written);
    if (!again.ok() || !(again.value().record == read.value().record)) std::abort();
  }
  return 0;
}
