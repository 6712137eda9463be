/*
 * Turns the JSON car list into a CarCatalogue, strictly where the game depends on a value and
 * leniently where a default will do. Parse reads the classes first, since each car's class name is
 * checked against them, and then the cars in file order. A bad name, price or ownership flag fails
 * the whole catalogue, while bad looks or a bad class only add a warning. LoadFile feeds Parse
 * from disk, and LoadFromContent keeps its result for the engine run.
 */
#include "platform/vehicle/car_catalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/content_file.h"
#include "platform/core/engine.h"
#include "platform/core/run_static.h"
#include "platform/base/json.h"

namespace cc {

namespace {

constexpr float kMinSize = 0.3f;   // metres; anything smaller or larger is a typing error
constexpr float kMaxSize = 20.0f;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB", opaque.
std::optional<Color> ParseHexColor(const std::string& text) {
  // The exact length check keeps the digit indices below, 1 to 6, inside the text.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float channels[3] = {};
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
    const int low = HexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
    if (high < 0 || low < 0) return std::nullopt;
    // Two hex digits make 0 to 255, scaled to 0 to 1: "#FF8000" gives 1, 128 / 255 (about 0.5) and
    // 0.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], 1};
}

// An absent member passes silently; one that is present but unusable adds a warning, and the car
// is still kept.
void ReadOptionalMembers(const Json& item, const std::string& where, CarCatalogueEntry& entry, std::vector<std::string>& warnings) {
  if (FindMember(item, "style") != nullptr && !ReadMember(item, "style", entry.style))
    warnings.push_back(where + " has a \"style\" that is no text");
  if (const Json* color = FindMember(item, "color")) {
    std::string text;
    // Text that cannot be read and text that is no colour both leave entry.color empty, so the
    // single check below covers the two cases.
    if (ReadValue(*color, text)) entry.color = ParseHexColor(text);
    if (!entry.color) warnings.push_back(where + " has a \"color\" that is not #RRGGBB");
  }
  if (const Json* size = FindMember(item, "size")) {
    std::vector<float> values;
    const bool read = ReadValue(*size, values) && values.size() == 3;
    // The count is checked first, so the three indices are valid whenever the size is stored. The
    // limits are inclusive and are also spelled out in the warning text, which has to change with
    // them.
    if (read && std::all_of(values.begin(), values.end(), [](float v) { return v >= kMinSize && v <= kMaxSize; }))
      entry.size = Vector3{values[0], values[1], values[2]};
    else
      warnings.push_back(where + " has a \"size\" that is not three lengths of 0.3 to 20 metres");
  }
  if (const Json* drive = FindMember(item, "drive")) {
    std::string text;
    if (ReadValue(*drive, text) && (text == "front" || text == "rear"))
      entry.frontWheelDrive = text == "front";
    else
      warnings.push_back(where + " has a \"drive\" that is neither \"front\" nor \"rear\"");
  }
  if (FindMember(item, "police") != nullptr && !ReadMember(item, "police", entry.police))
    warnings.push_back(where + " has a \"police\" that is no boolean");
  if (FindMember(item, "kitVariety") != nullptr) {
    // Read into a local, so an out-of-range number never reaches the entry, which then keeps its
    // default of 0.
    int variety = -1;
    if (ReadMember(item, "kitVariety", variety) && variety >= 0 && variety < CarCatalogueEntry::kKitVarieties)
      entry.kitVariety = variety;
    else
      warnings.push_back(where + " has a \"kitVariety\" that is not a whole number from 0 to 3");
  }
}

// Every number of a class must be there and make sense: a typing error would give a car that
// cannot move or never stops.
std::optional<CarClass> ReadClass(const Json& item) {
  CarClass read;
  if (!ReadMember(item, "name", read.name) || read.name.empty()) return std::nullopt;
  // Each row ties a JSON key to the field it fills in `read` and to its inclusive limits. Fuel use
  // per kilometre may be 0; the other three must be at least their positive minimum.
  const struct {
    const char* key;
    float* value;
    float min, max;
  } numbers[] = {{"topSpeed", &read.topSpeed, 20, 400},
                 {"zeroToSixty", &read.zeroToSixty, 1, 60},
                 {"fuelTank", &read.fuelTank, 1, 500},
                 {"fuelPerKilometre", &read.fuelPerKilometre, 0, 20}};
  // The range test is written as a negated "inside", so a NaN, for which both comparisons are
  // false, is refused as well.
  for (const auto& number : numbers)
    if (!ReadMember(item, number.key, *number.value) || !(*number.value >= number.min && *number.value <= number.max))
      return std::nullopt;
  return read;
}

void ReadClasses(const Json& root, CarCatalogue& catalogue) {
  const Json* list = FindMember(root, "classes");
  // Classes are optional: without the list the cars still load, and a car that names a class gets
  // a warning.
  if (list == nullptr) return;
  if (!list->is_array()) {
    catalogue.warnings.push_back("the catalogue's \"classes\" is no list");
    return;
  }
  // The index in the warning is the position in the JSON list; it can differ from the position in
  // `classes`, since refused entries are not stored.
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (std::optional<CarClass> read = ReadClass((*list)[i]))
      catalogue.classes.push_back(std::move(*read));
    else
      catalogue.warnings.push_back("class " + std::to_string(i) + " of the catalogue is left out: it needs a name, "
                                   "topSpeed, zeroToSixty, fuelTank and fuelPerKilometre in range");
  }
}

}  // namespace

// The first class wins if two share a name. The pointer leads into `classes`, so it holds only
// while that vector is neither changed nor destroyed. An empty carClass finds nothing in a parsed
// catalogue, as ReadClass refuses empty names.
const CarClass* CarCatalogue::ClassOf(const CarCatalogueEntry& car) const {
  for (const CarClass& carClass : classes)
    if (carClass.name == car.carClass) return &carClass;
  return nullptr;
}

Result<CarCatalogue> CarCatalogue::Parse(std::string_view json) {
  using R = Result<CarCatalogue>;
  auto parsed = ParseJson(json);
  if (!parsed) return R::Fail("the car catalogue is not JSON: " + parsed.error());
  const Json* list = FindMember(parsed.value(), "cars");
  if (list == nullptr || !list->is_array()) return R::Fail("the car catalogue has no \"cars\" list");
  CarCatalogue catalogue;
  // Must run before the loop: ClassOf searches the classes already stored, and with none there
  // every named class would be rejected.
  ReadClasses(parsed.value(), catalogue);
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    CarCatalogueEntry entry;
    const std::string where = "car " + std::to_string(i) + " of the catalogue";
    // Fails the whole list rather than skipping the car, as a skipped one would shift the index of
    // all cars after it.
    if (!ReadMember(item, "name", entry.name) || entry.name.empty()) return R::Fail(where + " has no name");
    if (!ReadMember(item, "price", entry.price) || entry.price < 0) return R::Fail(where + " has no valid price");
    if (FindMember(item, "owned") != nullptr && !ReadMember(item, "owned", entry.ownedAtStart))
      return R::Fail(where + " has an \"owned\" that is no boolean");
    ReadOptionalMembers(item, where, entry, catalogue.warnings);
    // The order of the tests matters: ReadMember fills entry.carClass, and only then can ClassOf
    // look it up. On failure the name is cleared, which stands for the kit's own car.
    if (FindMember(item, "class") != nullptr && (!ReadMember(item, "class", entry.carClass) || !catalogue.ClassOf(entry))) {
      catalogue.warnings.push_back(where + " names no class of the catalogue");
      entry.carClass.clear();
    }
    catalogue.cars.push_back(std::move(entry));
  }
  return R::Ok(std::move(catalogue));
}

Result<CarCatalogue> CarCatalogue::LoadFile(const std::filesystem::path& file) {
  // The read is limited to kMaxFileBytes, 4 << 20 or 4 MiB.
  const ContentFileRead read = ReadContentFile(file, kMaxFileBytes);
  if (read.status != ContentFileRead::Status::kRead)
    return Result<CarCatalogue>::Fail("cannot read the car catalogue " + file.string() +
                                      (read.error.empty() ? "" : " (" + read.error + ")"));
  return Parse(read.text);
}

// Every scene that needs the car tables asks; the file is read and parsed once per run.
Result<CarCatalogue> CarCatalogue::LoadFromContent() {
  Engine* engine = Engine::Current();
  // Returned before the stored result is touched, so a call without an engine does not get
  // remembered.
  if (engine == nullptr) return Result<CarCatalogue>::Fail("no engine run");
  static RunStatic<std::optional<Result<CarCatalogue>>> loaded;
  // The outer optional tells "not loaded yet" from "loaded with an error": a failed load is kept
  // too and is not tried again in the same run. Callers receive their own copy of the result.
  if (!loaded.Get()) loaded = std::optional<Result<CarCatalogue>>(LoadFile(engine->contentDirectory() / kFileName));
  return *loaded.Get();
}

}  // namespace cc
