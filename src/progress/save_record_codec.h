#pragma once
// The save record as compact JSON: the eight members of Datas in their fixed order, an absent
// list written as null. Reading starts from a new record and overwrites each member present.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/result.h"
#include "progress/datas.h"

namespace cc {

Json ToJson(const TuningInstalledPart& part);
Json ToJson(const Datas& record);
std::string WriteSaveRecordJson(const Datas& record);

// Entries that are no objects are skipped; members of an entry that are missing or of the wrong
// type keep their empty value. False when anything was skipped.
bool ReadValue(const Json& value, std::vector<TuningInstalledPart>& out);

struct SaveRecordRead {
  Datas record;
  // Members present with a type that does not fit, each of which kept the new record's value, and
  // lists with elements that do not fit, which kept their good elements (in place for the car
  // tables, whose positions are car indexes).
  std::vector<std::string> unreadMembers;
};

// Fails when the text is not JSON or not one object.
Result<SaveRecordRead> ReadSaveRecordJson(std::string_view json);

}  // namespace cc
