#pragma once
// Writes compact JSON straight into a text, without building a value first: for records that are
// saved often. The text is the same as ToCompactJson of the equivalent value (texts kept as UTF-8,
// invalid UTF-8 replaced, control characters escaped).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

class JsonTextWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The name of the next member of the open object.
  void Key(std::string_view name);

  void Value(bool value);
  void Value(std::int64_t value);
  void Value(std::string_view text);
  void Null();

  // Room for a text of about this many bytes, so a large record is not copied as it grows.
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }
  std::string Take() { return std::move(out_); }

 private:
  void Open(char bracket);
  void Close(char bracket);
  void BeforeValue();
  void AppendString(std::string_view text);

  std::string out_;
  std::vector<bool> hasMembers_;  // per open object or array
  bool afterKey_ = false;
};

}  // namespace cc
