#include "progress/save_record_codec.h"

namespace cc {
namespace {

template <class T>
Json OptionalToJson(const std::optional<std::vector<T>>& list) {
  if (!list) return Json();
  Json array = Json::array();
  for (const auto& item : *list) array.push_back(item);
  return array;
}

Json OptionalToJson(const std::optional<std::vector<TuningInstalledPart>>& list) {
  if (!list) return Json();
  Json array = Json::array();
  for (const auto& item : *list) array.push_back(ToJson(item));
  return array;
}

template <class T>
void ReadInto(const Json& object, const char* name, T& field, std::vector<std::string>& unread) {
  const Json* member = FindMember(object, name);
  if (member != nullptr && !ReadValue(*member, field)) unread.emplace_back(name);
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

std::string WriteSaveRecordJson(const Datas& record) { return ToCompactJson(ToJson(record)); }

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
    TuningInstalledPart part("", "", 0);
    ReadInto(element, "carId", part.carId, skipped);
    ReadInto(element, "slotId", part.slotId, skipped);
    ReadInto(element, "variantIndex", part.variantIndex, skipped);
    parts.push_back(std::move(part));
  }
  out = std::move(parts);
  return complete && skipped.empty();
}

Result<SaveRecordRead> ReadSaveRecordJson(std::string_view json) {
  auto parsed = ParseJson(json);
  if (!parsed) return Result<SaveRecordRead>::Fail("the save record is not JSON: " + parsed.error());
  const Json& object = parsed.value();
  if (!object.is_object()) return Result<SaveRecordRead>::Fail("the save record is not a JSON object");

  SaveRecordRead read;
  Datas& record = read.record;
  auto& unread = read.unreadMembers;
  ReadInto(object, "availableCars", record.availableCars, unread);
  ReadInto(object, "priceList", record.priceList, unread);
  ReadInto(object, "nameCars", record.nameCars, unread);
  ReadInto(object, "moneyFinance", record.moneyFinance, unread);
  ReadInto(object, "promoActivated", record.promoActivated, unread);
  ReadInto(object, "activatedPromos", record.activatedPromos, unread);
  ReadInto(object, "ownedTuningParts", record.ownedTuningParts, unread);
  // Good entries of the tuning list are kept even when some are not readable.
  if (const Json* parts = FindMember(object, "installedTuningParts"); parts != nullptr && parts->is_array()) {
    std::vector<TuningInstalledPart> entries;
    if (!ReadValue(*parts, entries)) unread.emplace_back("installedTuningParts");
    record.installedTuningParts = std::move(entries);
  } else {
    ReadInto(object, "installedTuningParts", record.installedTuningParts, unread);
  }
  return Result<SaveRecordRead>::Ok(std::move(read));
}

}  // namespace cc
