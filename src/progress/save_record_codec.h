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

// Entries that are no objects are skipped; members of an entry that are missing, unknown or of
// the wrong type keep their empty value. False when anything was skipped or kept empty.
bool ReadValue(const Json& value, std::vector<TuningInstalledPart>& out);

struct SaveRecordRead {
  Datas record;
  // Members present with a type that does not fit, each of which kept the new record's value, and
  // lists with elements that do not fit, which kept their good elements (in place for the car
  // tables, whose positions are car indexes).
  std::vector<std::string> unreadMembers;
  // Members every record we write holds that this one lacks (the three lists a record of an
  // earlier version may lack are not counted); members of no known name (a damaged name);
  // members written twice, of which the last was taken.
  std::vector<std::string> missingMembers;
  std::vector<std::string> unknownMembers;
  std::vector<std::string> duplicatedMembers;

  // True when the text held exactly the record: nothing of it was dropped or guessed.
  bool intact() const {
    return unreadMembers.empty() && missingMembers.empty() && unknownMembers.empty() && duplicatedMembers.empty();
  }
  // What was wrong, for the log: "members that could not be read: …; missing: …; …".
  std::string Problems() const;
};

// Fails when the text is not JSON or not one object.
Result<SaveRecordRead> ReadSaveRecordJson(std::string_view json);

}  // namespace cc
