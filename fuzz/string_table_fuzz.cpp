// A string table file of the content folder: reading never crashes and keeps only texts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/ui/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cc::Log::SetConsoleEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cc::StringTable table;
  if (!cc::ReadStringTable(text, "fuzz", table) && !table.empty()) std::abort();
  return 0;
}
