/*
 * Turns the save record into JSON and back. ToJson builds a Json tree and WriteSaveRecordJson
 * writes the text directly, and both must use the same member names as ReadSaveRecordJson and
 * kRecordMembers. Reading starts from a default record, overwrites what it can, and gathers the
 * names of damaged, missing, unknown and repeated members in SaveRecordRead. The caller decides
 * from intact() and Problems() what to do about them.
 */
#include "progress/save_record_codec.h"

#include <type_traits>

#include "platform/base/json_text_writer.h"

namespace cc {
namespace {

// An absent list becomes null and an empty one becomes [], so the text keeps the two apart.
template <class T>
Json OptionalToJson(const std::optional<std::vector<T>>& list) {
  if (!list) return Json();
  Json array = Json::array();
  for (const auto& item : *list) array.push_back(item);
  return array;
}

// Overload resolution prefers this plain function to the template above for lists of parts, whose
// elements must go through their own ToJson.
Json OptionalToJson(const std::optional<std::vector<TuningInstalledPart>>& list) {
  if (!list) return Json();
  Json array = Json::array();
  for (const auto& item : *list) array.push_back(ToJson(item));
  return array;
}

// A missing member is no error here: the field keeps its value and nothing is noted. Callers look
// for missing names themselves.
template <class T>
void ReadInto(const Json& object, const char* name, T& field, std::vector<std::string>& unread) {
  const Json* member = FindMember(object, name);
  if (member != nullptr && !ReadValue(*member, field)) unread.emplace_back(name);
}

// A list whose elements are not all readable keeps the good ones: in place, with a stand-in for
// each bad one, where positions mean something (car indexes); else just the good ones in order.
enum class BadElement { kStandIn, kSkip };

// With the prices 100, an unreadable element and 300, kStandIn gives 100, 0, 300 and kSkip gives
// 100, 300. Either way the member's name is added to `unread` once, however many elements were
// bad, and the field is replaced by what was gathered.
template <class T>
void ReadListInto(const Json& object, const char* name, std::optional<std::vector<T>>& field, BadElement bad,
                  std::vector<std::string>& unread) {
  const Json* member = FindMember(object, name);
  if (member == nullptr) return;
  // Anything but an array, such as the null written for an absent list, is left to ReadValue for
  // the whole optional.
  if (!member->is_array()) {
    if (!ReadValue(*member, field)) unread.emplace_back(name);
    return;
  }
  std::vector<T> items;
  items.reserve(member->size());
  bool complete = true;
  for (const Json& element : *member) {
    T item{};
    if (ReadValue(element, item)) {
      items.push_back(std::move(item));
    } else {
      complete = false;
      if (bad == BadElement::kStandIn) items.push_back(T{});
    }
  }
  field = std::move(items);
  if (!complete) unread.emplace_back(name);
}

}  // namespace

Json ToJson(const TuningInstalledPart& part) {
  Json object = Json::object();
  object["carId"] = part.carId;
  object["slotId"] = part.slotId;
  object["variantIndex"] = part.variantIndex;
  return object;
}

Json ToJson(const Datas& record) {
  Json object = Json::object();
  if (record.availableCars) {
    // vector<bool> packs its flags and may hand out proxy objects, so each one is copied into a
    // plain bool before it goes into the array.
    Json flags = Json::array();
    for (bool owned : *record.availableCars) flags.push_back(owned);
    object["availableCars"] = std::move(flags);
  } else {
    object["availableCars"] = Json();
  }
  object["priceList"] = OptionalToJson(record.priceList);
  object["nameCars"] = OptionalToJson(record.nameCars);
  object["moneyFinance"] = record.moneyFinance;
  object["promoActivated"] = record.promoActivated;
  object["activatedPromos"] = OptionalToJson(record.activatedPromos);
  object["ownedTuningParts"] = OptionalToJson(record.ownedTuningParts);
  object["installedTuningParts"] = OptionalToJson(record.installedTuningParts);
  return object;
}

namespace {

// The element type picks its branch at compile time, so calls that do not fit a type are never
// compiled for it. The last branch takes the number lists, widened to 64 bits.
template <class T>
void WriteList(JsonTextWriter& out, const std::optional<std::vector<T>>& list) {
  if (!list) {
    out.Null();
    return;
  }
  out.BeginArray();
  for (const auto& item : *list) {
    if constexpr (std::is_same_v<T, TuningInstalledPart>) {
      out.BeginObject();
      out.Key("carId");
      out.Value(std::string_view(item.carId));
      out.Key("slotId");
      out.Value(std::string_view(item.slotId));
      out.Key("variantIndex");
      out.Value(std::int64_t{item.variantIndex});
      out.EndObject();
    } else if constexpr (std::is_same_v<T, std::string>) {
      out.Value(std::string_view(item));
    } else if constexpr (std::is_same_v<T, bool>) {
      out.Value(static_cast<bool>(item));
    } else {
      out.Value(static_cast<std::int64_t>(item));
    }
  }
  out.EndArray();
}

// A little over the length of the record's text (texts counted as if nothing needed escaping),
// so the text is made in one allocation.
std::size_t EstimatedJsonLength(const Datas& record) {
  std::size_t length = 256;  // member names, brackets, money
  // Six characters hold the longest flag, "false", and its comma.
  if (record.availableCars) length += record.availableCars->size() * 6;
  // The longest 64-bit number, with its minus sign, has 20 characters; the comma makes 21. Texts
  // below add 3 each for two quotes and a comma.
  if (record.priceList) length += record.priceList->size() * 21;
  const auto texts = [&](const std::optional<std::vector<std::string>>& list) {
    if (list)
      for (const std::string& text : *list) length += text.size() + 3;
  };
  texts(record.nameCars);
  texts(record.activatedPromos);
  texts(record.ownedTuningParts);
  // The 52 is 41 characters of braces, member names, quotes, colons and commas, plus 11 for a
  // number as long as -2147483648.
  if (record.installedTuningParts)
    for (const TuningInstalledPart& part : *record.installedTuningParts) length += part.carId.size() + part.slotId.size() + 52;
  return length;
}

}  // namespace

// Written straight as text: saving happens after every change of the record.
std::string WriteSaveRecordJson(const Datas& record) {
  JsonTextWriter out;
  out.Reserve(EstimatedJsonLength(record));
  out.BeginObject();
  out.Key("availableCars");
  WriteList(out, record.availableCars);
  out.Key("priceList");
  WriteList(out, record.priceList);
  out.Key("nameCars");
  WriteList(out, record.nameCars);
  out.Key("moneyFinance");
  out.Value(record.moneyFinance);
  out.Key("promoActivated");
  out.Value(record.promoActivated);
  out.Key("activatedPromos");
  WriteList(out, record.activatedPromos);
  out.Key("ownedTuningParts");
  WriteList(out, record.ownedTuningParts);
  out.Key("installedTuningParts");
  WriteList(out, record.installedTuningParts);
  out.EndObject();
  return out.Take();
}

namespace {

constexpr std::string_view kPartMembers[] = {"carId", "slotId", "variantIndex"};
// Checked both ways on reading: a name outside this list is unknown, and a listed name not found
// is missing. A member that is written but not listed here would make sound records fail intact(),
// and Manager would back them up as damaged. A list added later also belongs in
// kListsOfLaterVersions, or older records would count as incomplete.
constexpr std::string_view kRecordMembers[] = {"availableCars",  "priceList",        "nameCars",
                                               "moneyFinance",   "promoActivated",   "activatedPromos",
                                               "ownedTuningParts", "installedTuningParts"};
// Records of earlier versions were written before these lists existed.
constexpr std::string_view kListsOfLaterVersions[] = {"activatedPromos", "ownedTuningParts", "installedTuningParts"};

template <std::size_t N>
bool Known(const std::string_view (&names)[N], std::string_view name) {
  for (std::string_view known : names)
    if (known == name) return true;
  return false;
}

// Groups without names leave no trace, and the separator goes only between groups, as in "missing
// members: priceList nameCars; unknown members: pricelist".
void Append(std::string& out, std::string_view heading, const std::vector<std::string>& names) {
  if (names.empty()) return;
  if (!out.empty()) out += "; ";
  out += heading;
  for (const std::string& name : names) out += " " + name;
}

}  // namespace

// False does not mean that `out` is unusable. For an array holding the number 5 and an object
// without slotId, `out` gets one part with an empty slotId and the result is false. Only a value
// that is no array leaves `out` untouched.
bool ReadValue(const Json& value, std::vector<TuningInstalledPart>& out) {
  if (!value.is_array()) return false;
  std::vector<TuningInstalledPart> parts;
  std::vector<std::string> skipped;
  bool complete = true;
  for (const Json& element : value) {
    if (!element.is_object()) {
      complete = false;
      continue;
    }
    // An unknown name has no field to go to and would be lost at the next save, so it makes the
    // entry incomplete.
    for (const auto& [name, member] : element.get_ref<const Json::object_t&>())
      if (!Known(kPartMembers, name)) complete = false;
    for (std::string_view name : kPartMembers)
      if (FindMember(element, name) == nullptr) complete = false;
    TuningInstalledPart part("", "", 0);
    ReadInto(element, "carId", part.carId, skipped);
    ReadInto(element, "slotId", part.slotId, skipped);
    ReadInto(element, "variantIndex", part.variantIndex, skipped);
    parts.push_back(std::move(part));
  }
  out = std::move(parts);
  return complete && skipped.empty();
}

std::string SaveRecordRead::Problems() const {
  std::string out;
  Append(out, "members that could not be read:", unreadMembers);
  Append(out, "missing members:", missingMembers);
  Append(out, "unknown members:", unknownMembers);
  Append(out, "members written twice:", duplicatedMembers);
  return out;
}

// Manager::ReadScrambled tries keys one after another and takes a failure here as the sign of a
// wrong one. Text that is not a JSON object must therefore fail and not come back as a default
// record. Damage inside an object is only noted, and the read still succeeds.
Result<SaveRecordRead> ReadSaveRecordJson(std::string_view json) {
  SaveRecordRead read;
  auto parsed = ParseJson(json, &read.duplicatedMembers);
  if (!parsed) return Result<SaveRecordRead>::Fail("the save record is not JSON: " + parsed.error());
  const Json& object = parsed.value();
  if (!object.is_object()) return Result<SaveRecordRead>::Fail("the save record is not a JSON object");

  Datas& record = read.record;
  auto& unread = read.unreadMembers;
  // A car's flag, price and name stay at its index even when another car's entry is damaged.
  ReadListInto(object, "availableCars", record.availableCars, BadElement::kStandIn, unread);
  ReadListInto(object, "priceList", record.priceList, BadElement::kStandIn, unread);
  ReadListInto(object, "nameCars", record.nameCars, BadElement::kStandIn, unread);
  ReadInto(object, "moneyFinance", record.moneyFinance, unread);
  ReadInto(object, "promoActivated", record.promoActivated, unread);
  ReadListInto(object, "activatedPromos", record.activatedPromos, BadElement::kSkip, unread);
  ReadListInto(object, "ownedTuningParts", record.ownedTuningParts, BadElement::kSkip, unread);
  // Good entries of the tuning list are kept even when some are not readable.
  if (const Json* parts = FindMember(object, "installedTuningParts"); parts != nullptr && parts->is_array()) {
    std::vector<TuningInstalledPart> entries;
    // ReadValue fills `entries` even when it returns false, so the list is stored either way and
    // only its name is noted.
    if (!ReadValue(*parts, entries)) unread.emplace_back("installedTuningParts");
    record.installedTuningParts = std::move(entries);
  } else {
    ReadInto(object, "installedTuningParts", record.installedTuningParts, unread);
  }
  // A damaged member name is still valid JSON: it shows as one unknown and one missing member.
  for (const auto& [name, member] : object.get_ref<const Json::object_t&>())
    if (!Known(kRecordMembers, name)) read.unknownMembers.push_back(name);
  // The lists of later versions are exempt, so an older record without them still counts as
  // intact. The record keeps its default for them, and Manager::AdoptRecord fills in empty lists
  // where they are absent.
  for (std::string_view name : kRecordMembers)
    if (FindMember(object, name) == nullptr && !Known(kListsOfLaterVersions, name)) read.missingMembers.emplace_back(name);
  return Result<SaveRecordRead>::Ok(std::move(read));
}

}  // namespace cc
