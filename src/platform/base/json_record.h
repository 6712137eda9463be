#pragma once
// Records that list their members once: a record's `Members(record, visit)` calls
// `visit("name", record.field)` for each member in its stored order, and these write the record
// as a JSON object and read it back, both from that one list.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/json.h"

namespace cc {

namespace json_record_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace json_record_detail

// A member's stored form: an absent optional is null, a vector an array, a colour an object.
template <class T>
Json MemberJson(const T& value) {
  if constexpr (json_record_detail::IsOptional<T>::value) {
    return value ? MemberJson(*value) : Json(nullptr);
  } else if constexpr (json_record_detail::IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& element : value) array.push_back(MemberJson(element));
    return array;
  } else if constexpr (std::is_same_v<T, Color>) {
    return ToJson(value);
  } else {
    return Json(value);
  }
}

template <class Record>
Json RecordJson(const Record& record) {
  Json json = Json::object();
  Record::Members(record, [&](std::string_view name, const auto& field) { json[std::string(name)] = MemberJson(field); });
  return json;
}

// Overwrites each member `value` has; false when one of them is of a wrong type (that field keeps
// what it held), true for an object whose present members all read. `value` must be an object.
template <class Record>
bool ReadRecordMembers(const Json& value, Record& out) {
  bool whole = true;
  Record::Members(out, [&](std::string_view name, auto& field) {
    if (FindMember(value, name) != nullptr && !ReadMember(value, name, field)) whole = false;
  });
  return whole;
}

}  // namespace cc
