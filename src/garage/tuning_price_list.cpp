/*
 * Turns the price list's JSON text into slots, variants and price classes, and works out what a
 * variant costs for a car of a given price. LoadFromContent hands the file's text to Parse, which
 * fills a fresh list and gives up with a message at the first broken rule, so a half-read list
 * never reaches the caller. PriceFor takes its multiplier from FactorFor, which makes the order of
 * the classes in the file part of the price.
 */
#include "garage/tuning_price_list.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/base/content_file.h"
#include "platform/base/json.h"
#include "platform/core/engine.h"

namespace cc {

double TuningPriceList::FactorFor(std::int64_t carPrice) const {
  // The first class that fits wins, so bounds have to rise and a class without a bound hides those
  // after it. With bounds 1000 and 5000, a car of 1000 gets the first factor, 1001 the second, and
  // 5001 falls through to 1.
  for (const PriceClass& c : priceClasses)
    if (!c.upToCarPrice || carPrice <= *c.upToCarPrice) return c.factor;
  return 1;
}

std::int32_t TuningPriceList::PriceFor(std::int32_t basePrice, std::int64_t carPrice) const {
  constexpr double kStep = 100'000;
  // A base of 2,000,000 at factor 1.33 gives 26.6 steps, rounded to 27, so 2,700,000; a scaled
  // price under 50,000 becomes 0.
  const double scaled = std::round(static_cast<double>(std::max(basePrice, 0)) * FactorFor(carPrice) / kStep) * kStep;
  const double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  // The limit is applied while the value is still a double, because casting one outside the 32-bit
  // range is undefined.
  return static_cast<std::int32_t>(std::clamp(scaled, 0.0, highest));
}

Result<TuningPriceList> TuningPriceList::Parse(std::string_view json) {
  using R = Result<TuningPriceList>;
  auto parsed = ParseJson(json);
  if (!parsed) return R::Fail("the tuning price list is not JSON: " + parsed.error());
  const Json& root = parsed.value();
  TuningPriceList list;
  // Leaving the member out keeps the default, while a present but unreadable or negative one fails
  // the whole list.
  if (FindMember(root, "fallbackPrice") != nullptr &&
      (!ReadMember(root, "fallbackPrice", list.fallbackPrice) || list.fallbackPrice < 0))
    return R::Fail("the tuning price list has a \"fallbackPrice\" that is no price");
  if (const Json* classes = FindMember(root, "priceClasses")) {
    if (!classes->is_array()) return R::Fail("the tuning price list's \"priceClasses\" is no list");
    for (const Json& item : *classes) {
      PriceClass c;
      if (!ReadMember(item, "factor", c.factor) || !std::isfinite(c.factor) || c.factor < 0 || c.factor > 100)
        return R::Fail("a price class of the tuning price list has no factor of 0 to 100");
      // An absent bound stays empty, which FactorFor takes as no upper limit.
      if (FindMember(item, "upToCarPrice") != nullptr) {
        std::int64_t bound = 0;
        if (!ReadMember(item, "upToCarPrice", bound)) return R::Fail("a price class has an \"upToCarPrice\" that is no price");
        c.upToCarPrice = bound;
      }
      list.priceClasses.push_back(c);
    }
  }
  const Json* slots = FindMember(root, "slots");
  if (slots == nullptr || !slots->is_array()) return R::Fail("the tuning price list has no \"slots\" list");
  for (std::size_t i = 0; i < slots->size(); ++i) {
    const Json& item = (*slots)[i];
    const std::string where = "slot " + std::to_string(i) + " of the tuning price list";
    Slot slot;
    if (!ReadMember(item, "id", slot.id) || slot.id.empty()) return R::Fail(where + " has no id");
    // The result is ignored on purpose of the format: a slot or variant without a name is
    // accepted, unlike one without an id or price.
    ReadMember(item, "name", slot.name);
    const Json* variants = FindMember(item, "variants");
    if (variants == nullptr || !variants->is_array() || variants->empty()) return R::Fail(where + " has no variants");
    for (const Json& v : *variants) {
      Variant variant;
      ReadMember(v, "name", variant.name);
      if (!ReadMember(v, "price", variant.price) || variant.price < 0) return R::Fail(where + " has a variant without a price");
      slot.variants.push_back(std::move(variant));
    }
    list.slots.push_back(std::move(slot));
  }
  return R::Ok(std::move(list));
}

Result<TuningPriceList> TuningPriceList::LoadFromContent() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return Result<TuningPriceList>::Fail("no engine run");
  const auto file = engine->contentDirectory() / kFileName;
  const ContentFileRead read = ReadContentFile(file, 4 << 20);
  if (read.status != ContentFileRead::Status::kRead)
    return Result<TuningPriceList>::Fail("cannot read the tuning price list " + file.string() +
                                         (read.error.empty() ? "" : " (" + read.error + ")"));
  return Parse(read.text);
}

}  // namespace cc
