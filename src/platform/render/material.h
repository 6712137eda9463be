#pragma once
// A material: a shader name with named colour, float and texture properties and shader keywords.
// Materials are shared objects (several renderers may draw with one); a copy copies everything.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/math.h"

namespace cc {

class Material {
 public:
  explicit Material(std::string name = "New Material", std::string shader = "Standard")
      : name(std::move(name)), shader(std::move(shader)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  static std::shared_ptr<Material> Create(std::string name, std::string shader = "Standard") {
    return std::make_shared<Material>(std::move(name), std::move(shader));
  }

  std::string name;
  std::string shader;

  // A property exists once it was set (materials are set up with the properties of their shader).
  bool HasProperty(std::string_view property) const;
  Color GetColor(std::string_view property) const;  // (0, 0, 0, 0) when missing
  void SetColor(std::string_view property, Color value);
  float GetFloat(std::string_view property) const;  // 0 when missing
  void SetFloat(std::string_view property, float value);
  std::string GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::string texture);

  // The main colour: "_BaseColor" when the material has it, else "_Color".
  Color color() const;
  void setColor(Color value);
  // The main texture: "_BaseMap" when the material has it, else "_MainTex".
  std::string mainTexture() const;
  void setMainTexture(std::string texture);

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::string, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace cc
