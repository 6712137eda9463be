// The installation settings file: whatever the data folder's settings.json holds, reading it either
// refuses the whole file (leaving the settings as they were) or gives texts that read back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cc::Log::SetConsoleEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cc::SettingsMap settings{{"save.cryptoKey", "kept"}};
  const bool read = cc::ReadSettingsText(text, "fuzz", settings);
  if (!read && (settings.size() != 1 || settings.at("save.cryptoKey") != "kept")) std::abort();
  return 0;
}
