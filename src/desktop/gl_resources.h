// What the OpenGL passes share: the shader programs (each build linked when
// first drawn with), the unit primitives, the textures of the TextureLibrary,
// the font atlas and a streaming buffer for quads made each frame (texts,
// particles, widgets, the immediate GUI).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/font_atlas.h"
#include "desktop/gl_api.h"
#include "desktop/input_shaping.h"
#include "platform/core/math.h"
#include "platform/core/matrix.h"
#include "platform/core/ops.h"
#include "platform/render/mesh.h"

namespace qv {

class TextureLibrary;

// Where this frame's picture goes in the window (set by the window loop).
struct GlFrame {
  int windowWidth = 800;
  int windowHeight = 480;
  Letterbox box;
  // Sets the GL viewport and scissor to the picture.
  void apply() const;
};

// A vertex of the streamed quads: position, texture coordinate, colour.
struct FlatVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// How the flat program reads its texture.
enum class FlatMode { Rgba = 0, Alpha = 1, RoundSprite = 2 };

// A vertex of a unit primitive: position, normal (zero: unshaded), texture coordinate.
struct LitVertex {
  float x, y, z, nx, ny, nz, u, v;
};
// One placed part of a renderer: its model matrix (column-major), colour and
// texture transform (scale x, y, offset x, y).
struct Instance {
  float model[16];
  float color[4];
  float uv[4];
};

struct LitUniforms {
  GLint mvp, cutoff, lightDir, eye, fogColor, fogRange, sunColor, skyAmbient, groundAmbient, tex, viewer;
};
// What a camera gives every lit surface it draws.
struct LitCamera {
  Mat4 viewProjection = Mat4::identity();
  Vec3 lightDir{0, 1, 0};
  Color sunColor, skyAmbient, groundAmbient, fogColor;
  Vec3 eye;
  Vec3 forward{0, 0, 1};      // the view's direction
  bool orthographic = false;  // faces are seen along `forward` rather than from `eye`
  Vec2 fogRange;              // from, to; both 0: no fog
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The camera the following lit draws are seen by.
  void setLitCamera(const LitCamera& camera) noexcept {
    litCamera_ = camera;
    ++litCameraVersion_;
  }

  // The GL texture for a library texture (uploaded again when its version
  // moved), or 0 when the library has none by that name.
  GLuint texture(const TextureLibrary& library, std::string_view name);

  FontAtlas& font() noexcept { return font_; }
  // The atlas texture, uploaded when glyphs were added since the last call.
  GLuint fontTexture();

  // Streams triangles (three vertices each) with the flat program; the caller
  // has set blending and depth state and bound the texture.
  void drawFlat(const std::vector<FlatVertex>& triangles, const Mat4& mvp, GLuint texture, FlatMode mode);
  // Draws placed copies of a primitive with the lit program, seen by the last
  // camera set. With `textureGlow`, the texture's clear texels are drawn as
  // lights; a negative `cutoff` draws without the cut-out test.
  void drawInstances(MeshShape shape, const std::vector<Instance>& instances, GLuint texture, float cutoff,
                     bool textureGlow = false);

  // Draw calls and triangles since the last reset (for the frame figures).
  [[nodiscard]] std::size_t drawCalls() const noexcept { return drawCalls_; }
  [[nodiscard]] std::size_t triangles() const noexcept { return triangles_; }
  void resetCounts() noexcept { drawCalls_ = triangles_ = 0; }

 private:
  struct CachedTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
  };
  void buildShapes();
  struct Shape {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  static constexpr std::size_t kShapeCount = 5;  // every MeshShape
  std::array<Shape, kShapeCount> shapes_{};
  GLuint instanceVbo_ = 0;
  std::size_t drawCalls_ = 0;
  std::size_t triangles_ = 0;
  struct LitProgram {
    GLuint id = 0;
    LitUniforms u{};
    std::uint64_t cameraVersion = 0;  // of the camera its uniforms hold
  };
  // What a build of the lit program holds (its defines in the shader source).
  enum LitVariant : unsigned {
    kLitTextured = 1,
    kLitGlow = 2,
    kLitCutout = 4,
    kLitSmooth = 8,
    kLitFog = 16,
    kLitBoxFaces = 32,
    kLitCylinderCap = 64
  };
  // The build of the lit program for a batch, linked when first asked for.
  LitProgram& litProgram(unsigned variant);
  std::array<LitProgram, 128> lit_{};
  LitCamera litCamera_;
  std::uint64_t litCameraVersion_ = 1;
  struct FlatProgram {
    GLuint id = 0;
    GLint mvp = -1;
  };
  // One build of the flat program per FlatMode, linked when first drawn with.
  std::array<FlatProgram, 3> flat_{};
  GLuint white_ = 0;
  // Looked up by the library's name every frame: no key string is built for it.
  std::unordered_map<std::string, CachedTexture, StringHash, std::equal_to<>> textures_;
  FontAtlas font_;
  GLuint fontTex_ = 0;
  std::uint32_t fontVersion_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0;
};

// Writes the wall seconds from its construction to its end into `out`, however
// the pass it times returns.
class PassTimer {
 public:
  explicit PassTimer(double& out) : out_(out) {}
  PassTimer(const PassTimer&) = delete;
  PassTimer& operator=(const PassTimer&) = delete;
  ~PassTimer() { out_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count(); }

 private:
  double& out_;
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

// One level smaller of a mipmap chain of RGBA8 texels: each texel is the
// bilinear sample at its centre (with clamped edges), as the GL's own
// generation takes it, so a power-of-two side averages pairs and an odd one
// keeps its middle. Each side halves, rounding down, to at least 1.
[[nodiscard]] std::vector<std::uint8_t> nextMipLevel(const std::uint8_t* rgba, int width, int height, int& nextWidth,
                                                     int& nextHeight);

// Appends the two triangles of a quad given by its corners in order around it.
void pushQuad(std::vector<FlatVertex>& out, const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
              Color color);

}  // namespace qv
