// Material properties by name.
#include "platform/render/material.h"

namespace qv {

namespace {
// Keeps a material's properties in five maps, one per kind of value, so one name such as
// "_MainTex" can hold a texture, an offset and a scale at once. Getters go through lookup, which
// returns a copy or the fallback and never inserts; most setters go through store, which
// overwrites or adds. Reading an unset property therefore leaves hasProperty false.
template <class M, class V>
V lookup(const M& map, std::string_view key, V fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}
// Searches with the string_view itself; a std::string key is built only when the name is new.
template <class M, class V>
void store(M& map, std::string_view key, V value) {
  auto it = map.find(key);
  if (it == map.end())
    map.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}
}  // namespace

// "_Color" is stored even when it is the default white, while an empty texture name leaves
// "_MainTex" unset.
Material::Material(std::string n, Color color, std::string mainTex) : name(std::move(n)) {
  setColor(color);
  if (!mainTex.empty()) setMainTexture(mainTex);
}

Color Material::getColor(std::string_view prop) const { return lookup(colors_, prop, Color::white()); }
void Material::setColor(std::string_view prop, Color c) { store(colors_, prop, c); }
std::string Material::getTexture(std::string_view prop) const { return lookup(textures_, prop, std::string{}); }
void Material::setTexture(std::string_view prop, std::string_view textureName) {
  // Spelled out rather than using store, which would need a std::string built for every call.
  auto it = textures_.find(prop);
  if (it == textures_.end())
    textures_.emplace(std::string(prop), std::string(textureName));
  else
    it->second.assign(textureName);
}
Vec2 Material::getTextureOffset(std::string_view prop) const { return lookup(offsets_, prop, Vec2{0, 0}); }
void Material::setTextureOffset(std::string_view prop, Vec2 offset) { store(offsets_, prop, offset); }
Vec2 Material::getTextureScale(std::string_view prop) const { return lookup(scales_, prop, Vec2{1, 1}); }
void Material::setTextureScale(std::string_view prop, Vec2 scale) { store(scales_, prop, scale); }
float Material::getFloat(std::string_view prop) const { return lookup(floats_, prop, 0.0f); }
void Material::setFloat(std::string_view prop, float value) { store(floats_, prop, value); }

bool Material::hasProperty(std::string_view prop) const {
  return textures_.contains(prop) || offsets_.contains(prop) || scales_.contains(prop) || floats_.contains(prop) ||
         colors_.contains(prop);
}

}  // namespace qv
