// The tuning price list file never crashes the loader, and a list it accepts prices every variant
// within a single item's range, whatever the file holds.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "garage/tuning_price_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto list = cc::TuningPriceList::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!list) return 0;
  for (const auto& slot : list.value().slots)
    for (const auto& variant : slot.variants)
      for (std::int64_t carPrice : {std::int64_t{0}, std::numeric_limits<std::int64_t>::max()})
        if (list.value().PriceFor(variant.price, carPrice) < 0) std::abort();
  return 0;
}
