// Material: colour, textures by property name with offsets and scales, and
// float values by name, as shaders of the game expect ("_MainTex", "_Cutoff").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace qv {

// How the desktop renderer treats alpha: Cutout discards pixels whose texture
// alpha is below the float "_Cutoff" (the nitrous gauge's fill).
enum class BlendMode { Opaque, Cutout, Transparent };

class Material {
 public:
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kCutoff = "_Cutoff";
  // Above 0: the main texture's clear texels are lights (lit windows).
  static constexpr const char* kGlow = "_Glow";

  Material() = default;
  explicit Material(std::string name, Color color = Color::white(), std::string mainTexture = {});

  std::string name;
  BlendMode blend = BlendMode::Opaque;

  // "_Color".
  [[nodiscard]] Color color() const { return getColor(kColor); }
  void setColor(Color c) { setColor(kColor, c); }
  [[nodiscard]] Color getColor(std::string_view prop) const;  // white if unset
  void setColor(std::string_view prop, Color c);

  // Texture names refer to the TextureLibrary; empty means none.
  [[nodiscard]] std::string mainTexture() const { return getTexture(kMainTex); }
  void setMainTexture(std::string_view textureName) { setTexture(kMainTex, textureName); }
  [[nodiscard]] std::string getTexture(std::string_view prop) const;
  // Assigned in place: a look that changes every few frames costs no allocation.
  void setTexture(std::string_view prop, std::string_view textureName);

  // Offsets default to (0, 0), scales to (1, 1).
  [[nodiscard]] Vec2 mainTextureOffset() const { return getTextureOffset(kMainTex); }
  void setMainTextureOffset(Vec2 o) { setTextureOffset(kMainTex, o); }
  [[nodiscard]] Vec2 getTextureOffset(std::string_view prop) const;
  void setTextureOffset(std::string_view prop, Vec2 offset);
  [[nodiscard]] Vec2 getTextureScale(std::string_view prop) const;
  void setTextureScale(std::string_view prop, Vec2 scale);

  // Unset floats read 0.
  [[nodiscard]] float getFloat(std::string_view prop) const;
  void setFloat(std::string_view prop, float value);

  [[nodiscard]] bool hasProperty(std::string_view prop) const;

  // For the desktop renderer and state dumps.
  [[nodiscard]] const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }
  [[nodiscard]] const std::map<std::string, Vec2, std::less<>>& textureOffsets() const { return offsets_; }
  [[nodiscard]] const std::map<std::string, Vec2, std::less<>>& textureScales() const { return scales_; }
  [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  [[nodiscard]] const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

 private:
  std::map<std::string, std::string, std::less<>> textures_;
  std::map<std::string, Vec2, std::less<>> offsets_;
  std::map<std::string, Vec2, std::less<>> scales_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace qv
