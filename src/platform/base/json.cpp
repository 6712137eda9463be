#include "platform/base/json.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <set>

namespace cc {

namespace {

// Deeper nesting than any record or message of the game; a limit keeps hostile input from
// exhausting the stack of the (recursive) value destructor and writer.
constexpr int kMaxNesting = 256;

// The deepest nesting of arrays and objects in `text`, counting brackets outside of strings.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// A number token that single precision cannot hold (1e39, forty digits): the parser would reject
// the whole text for it.
bool OverflowsFloat(std::string_view token) {
  const std::string copy(token);
  char* end = nullptr;
  const float value = std::strtof(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isinf(value);
}

// The text with every number too large for a float replaced by a marker string, so that one
// such member does not cost the others; the markers become values no reader accepts.
std::optional<std::string> MarkOverflowingNumbers(std::string_view text, const std::string& marker) {
  std::optional<std::string> marked;
  std::size_t copiedUpTo = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (!StartsNumber(c)) continue;
    std::size_t end = i;
    while (end < text.size() && InNumber(text[end])) ++end;
    if (OverflowsFloat(text.substr(i, end - i))) {
      if (!marked) marked.emplace();
      marked->append(text.substr(copiedUpTo, i - copiedUpTo));
      marked->append("\"" + marker + "\"");
      copiedUpTo = end;
    }
    i = end - 1;
  }
  if (marked) marked->append(text.substr(copiedUpTo));
  return marked;
}

// Out-of-range numbers read as a value of no type a reader takes (a binary value): the field
// keeps what it held and the reader reports a wrong type.
void ReplaceMarkers(Json& value, const std::string& marker) {
  if (value.is_string()) {
    if (value.get_ref<const std::string&>() == marker) value = Json::binary({});
  } else if (value.is_structured()) {
    for (Json& element : value) ReplaceMarkers(element, marker);
  }
}

}  // namespace

Result<Json> ParseJson(std::string_view text) { return ParseJson(text, nullptr); }

Result<Json> ParseJson(std::string_view text, std::vector<std::string>* duplicatedMembers) {
  if (NestingDepth(text) > kMaxNesting) {
    return Result<Json>::Fail("JSON nested deeper than " + std::to_string(kMaxNesting) + " levels");
  }
  // The marker is a string of a control character and a body no text of the input holds, so no
  // genuine string is taken for one: written with its JSON escape, read back as the character.
  std::string body = "cc:number-out-of-range";
  while (text.find(body) != std::string_view::npos) body += '~';
  const std::optional<std::string> marked = MarkOverflowingNumbers(text, "\\u0001" + body);
  const std::string_view parsed = marked ? std::string_view(*marked) : text;
  try {
    Json value;
    if (duplicatedMembers == nullptr) {
      value = Json::parse(parsed.begin(), parsed.end());
    } else {
      // The parser keeps the last of two equal member names without a word: each open object's
      // names are noted as they come, so a repeated one is seen.
      struct Open {
        std::set<std::string, std::less<>> names;
        std::string lastName;
      };
      std::vector<Open> open;
      const auto path = [&](const std::string& name) {
        std::string out;
        for (const Open& object : open)
          if (!object.lastName.empty() && &object != &open.back()) out += object.lastName + ".";
        return out + name;
      };
      value = Json::parse(
          parsed.begin(), parsed.end(),
          [&](int, nlohmann::detail::parse_event_t event, Json& parsedValue) {
            using Event = nlohmann::detail::parse_event_t;
            if (event == Event::object_start) {
              open.emplace_back();
            } else if (event == Event::object_end) {
              if (!open.empty()) open.pop_back();
            } else if (event == Event::key && !open.empty() && parsedValue.is_string()) {
              const std::string& name = parsedValue.get_ref<const std::string&>();
              if (!open.back().names.insert(name).second) duplicatedMembers->push_back(path(name));
              open.back().lastName = name;
            }
            return true;
          });
    }
    if (marked) ReplaceMarkers(value, "\x01" + body);
    return Result<Json>::Ok(std::move(value));
  } catch (const std::exception& e) {
    return Result<Json>::Fail(e.what());
  }
}

std::string ToCompactJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ReadValue(const Json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

namespace {

template <class Int>
bool ReadInteger(const Json& value, Int& out) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(number);
    return true;
  }
  return false;
}

}  // namespace

bool ReadValue(const Json& value, std::int32_t& out) { return ReadInteger(value, out); }
bool ReadValue(const Json& value, std::int64_t& out) { return ReadInteger(value, out); }

bool ReadValue(const Json& value, float& out) {
  if (!value.is_number()) return false;
  out = value.get<float>();
  return true;
}

bool ReadValue(const Json& value, double& out) {
  if (!value.is_number()) return false;
  out = value.get<double>();
  return true;
}

bool ReadValue(const Json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get_ref<const std::string&>();
  return true;
}

bool ReadValue(const Json& value, Color& out) {
  if (!value.is_object()) return false;
  Color color = out;
  for (auto [name, component] : {std::pair{"r", &color.r}, {"g", &color.g}, {"b", &color.b}, {"a", &color.a}}) {
    const Json* member = FindMember(value, name);
    if (member && !ReadValue(*member, *component)) return false;
  }
  out = color;
  return true;
}

Json ToJson(Color color) { return Json{{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}}; }

const Json* FindMember(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  for (const auto& [key, member] : object.get_ref<const Json::object_t&>()) {
    if (key == name) return &member;
  }
  return nullptr;
}

Json ToJson(const TextMap& map) {
  Json object = Json::object();
  for (const auto& [key, text] : map) object[key] = text;
  return object;
}

bool ReadTextMap(const Json& value, TextMap& out) {
  if (!value.is_object()) return false;
  TextMap map;
  bool allText = true;
  for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
    if (member.is_string()) {
      map.emplace_back(key, member.get<std::string>());
    } else {
      allText = false;
    }
  }
  out = std::move(map);
  return allText;
}

}  // namespace cc
