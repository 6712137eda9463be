/*
 * Stores a material's properties in one map per value type, so the same name can hold a colour and
 * a float at once. The getters return a default for a missing name without adding an entry, which
 * keeps HasProperty true only for what was set. The main colour and texture calls choose a name by
 * what is already stored, then use the general getters and setters.
 */
#include "platform/render/material.h"

namespace cc {

bool Material::HasProperty(std::string_view property) const {
  return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end() ||
         textures_.find(property) != textures_.end();
}

Color Material::GetColor(std::string_view property) const {
  auto found = colors_.find(property);
  return found != colors_.end() ? found->second : Color::Clear();
}

void Material::SetColor(std::string_view property, Color value) { colors_.insert_or_assign(std::string(property), value); }

float Material::GetFloat(std::string_view property) const {
  auto found = floats_.find(property);
  return found != floats_.end() ? found->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { floats_.insert_or_assign(std::string(property), value); }

std::string Material::GetTexture(std::string_view property) const {
  auto found = textures_.find(property);
  return found != textures_.end() ? found->second : std::string();
}

void Material::SetTexture(std::string_view property, std::string texture) {
  textures_.insert_or_assign(std::string(property), std::move(texture));
}

Color Material::color() const { return GetColor(colors_.count("_BaseColor") != 0 ? "_BaseColor" : "_Color"); }

// On a material with neither colour this creates "_Color"; "_BaseColor" must first be set by name
// to be chosen here.
void Material::setColor(Color value) { SetColor(colors_.count("_BaseColor") != 0 ? "_BaseColor" : "_Color", value); }

std::string Material::mainTexture() const { return GetTexture(textures_.count("_BaseMap") != 0 ? "_BaseMap" : "_MainTex"); }

void Material::setMainTexture(std::string texture) {
  SetTexture(textures_.count("_BaseMap") != 0 ? "_BaseMap" : "_MainTex", std::move(texture));
}

void Material::DisableKeyword(std::string_view keyword) {
  auto found = keywords_.find(keyword);
  if (found != keywords_.end()) keywords_.erase(found);
}

}  // namespace cc
