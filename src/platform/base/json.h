#pragma once
// JSON for stored records and messages: members keep their written order and numbers with a
// fraction are single-precision, so 0.727f is written as 0.727.
//
// Records are read "from defaults": start from a record holding its default values and overwrite
// each member that is present with a value of a fitting type. A member of the wrong type (text for
// a number, 3.5 or 1e12 for a 32-bit integer, an array with one bad element) leaves the field as it
// was and the reader reports false; the other members are still read.
//
// A game record type gets its own `bool ReadValue(const Json&, Record&)` in namespace cc; the vector
// and optional readers below then find it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/math.h"
#include "platform/base/result.h"

namespace cc {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Never throws: text that is not one JSON value is an error with the parser's message.
Result<Json> ParseJson(std::string_view text);
// The same, noting each member name that an object repeats (as "outer.name" when nested): the
// value keeps the last one, which a record reader must not take for the whole story.
Result<Json> ParseJson(std::string_view text, std::vector<std::string>* duplicatedMembers);
// No white space; UTF-8 texts are kept as they are, invalid UTF-8 is replaced by U+FFFD.
std::string ToCompactJson(const Json& value);

bool ReadValue(const Json& value, bool& out);
bool ReadValue(const Json& value, std::int32_t& out);  // integers in range only
bool ReadValue(const Json& value, std::int64_t& out);  // integers in range only
bool ReadValue(const Json& value, float& out);         // any number
bool ReadValue(const Json& value, double& out);        // any number
bool ReadValue(const Json& value, std::string& out);
// An object {"r","g","b","a"}; components that are absent keep their value.
bool ReadValue(const Json& value, Color& out);
Json ToJson(Color color);

// An array whose every element reads as T; otherwise `out` is left as it was.
template <class T>
bool ReadValue(const Json& value, std::vector<T>& out) {
  if (!value.is_array()) return false;
  std::vector<T> items;
  items.reserve(value.size());
  for (const Json& element : value) {
    T item{};
    if (!ReadValue(element, item)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

// JSON null empties the optional; any other value must read as T.
template <class T>
bool ReadValue(const Json& value, std::optional<T>& out) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  T item{};
  if (!ReadValue(value, item)) return false;
  out = std::move(item);
  return true;
}

// Member `name` of `object`, or nullptr when `object` is no object or lacks it.
const Json* FindMember(const Json& object, std::string_view name);

// Overwrites `field` when the member is present and of a fitting type; false otherwise
// (an absent member included).
template <class T>
bool ReadMember(const Json& object, std::string_view name, T& field) {
  const Json* member = FindMember(object, name);
  return member && ReadValue(*member, field);
}

// A map of text to text that keeps its order, written as one JSON object.
using TextMap = std::vector<std::pair<std::string, std::string>>;
Json ToJson(const TextMap& map);
// For an object, `out` becomes its members with text values, in order, and the result says whether
// every member was text. Anything else leaves `out` as it was and answers false.
bool ReadTextMap(const Json& value, TextMap& out);

}  // namespace cc
