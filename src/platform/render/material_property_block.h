/*
 * Holds colour and float overrides in two maps, apart from any material. The getters return clear
 * or 0 for a missing name, which looks the same as an override set to that value, so HasColor or
 * HasFloat is needed to tell them apart.
 */
#pragma once
// Per-renderer overrides of material properties: lets one part glow or change colour without
// touching the material that other renderers share.

#include <map>
#include <string>
#include <string_view>

#include "platform/base/math.h"

namespace cc {

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view property, Color value) { colors_.insert_or_assign(std::string(property), value); }
  void SetFloat(std::string_view property, float value) { floats_.insert_or_assign(std::string(property), value); }
  bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
  bool HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }
  Color GetColor(std::string_view property) const {
    auto found = colors_.find(property);
    return found != colors_.end() ? found->second : Color::Clear();
  }
  float GetFloat(std::string_view property) const {
    auto found = floats_.find(property);
    return found != floats_.end() ? found->second : 0.0f;
  }
  // Drops all overrides together; the class has no call to remove a single one.
  void Clear() {
    colors_.clear();
    floats_.clear();
  }
  bool isEmpty() const { return colors_.empty() && floats_.empty(); }

 private:
  // std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace cc
