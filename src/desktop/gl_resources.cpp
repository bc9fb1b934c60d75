// Shaders, unit primitives and texture uploads of the OpenGL front ends. On
// the desktop the profile is 3.3 core: Mesa's llvmpipe runs it well, and it
// needs no extension loader on Linux (libOpenGL exports the core entry
// points); the browser runs the same code on WebGL 2 (gl_api.h).
#include "desktop/gl_resources.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/log.h"
#include "platform/render/texture_library.h"

namespace qv {

namespace {

// Lighting is one sun and an ambient term; fog fades to the camera's
// background colour so that far traffic melts into the horizon rather than
// popping in.
// Each primitive is drawn instanced: the model matrix, colour and texture
// transform of every placed part come per instance, so the CPU touches no
// vertex and llvmpipe's compiled vertex shader does the transforms.
constexpr const char* kLitVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
uniform mat4 uMvp;
uniform vec3 uEye;
uniform int uTextureGlow;
out vec3 vNormal;
out vec2 vUv;
out vec3 vToEye;
out vec4 vColor;
out float vShaded;
void main() {
  mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 w = m * vec4(aPos, 1.0);
  // Parts are rotated and scaled: dividing by the squared axis lengths turns
  // the model matrix into its inverse transpose, so a squashed wedge's slope
  // still faces the way it looks.
  vec3 s2 = max(vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz)), vec3(1e-8));
  vNormal = mat3(m) * (aNormal / s2);
  vShaded = dot(aNormal, aNormal);
  vToEye = uEye - w.xyz;
  vUv = aUv * iUv.xy + iUv.zw;
  if (uTextureGlow != 0) {
    // Façades take their windows from where they stand, one tile per 24
    // units, so every building has storeys of one height whatever its size.
    vec3 an = abs(vNormal);
    vUv = (an.x > an.z ? w.zy : w.xy) / 24.0 * iUv.xy + iUv.zw;
  }
  vColor = iColor;
  gl_Position = uMvp * w;
}
)";

constexpr const char* kLitFs = R"(in vec3 vNormal;
in vec2 vUv;
in vec3 vToEye;
in vec4 vColor;
in float vShaded;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uTextureGlow;
uniform float uCutoff;
uniform vec3 uLightDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  vec4 t = vec4(1.0);
  if (uTextured != 0) t = texture(uTex, vUv);
  c *= t;
#ifdef QV_CUTOUT
  if (c.a < uCutoff) discard;
#endif
  // A colour brighter than white is a lamp; a glowing texture's clear texels
  // (lit windows) shine the same way. Neither takes the sun's light.
  float lamp = max(vColor.r, max(vColor.g, vColor.b)) > 1.0 ? 1.0 : 0.0;
  float glow = uTextureGlow != 0 ? max(lamp, 1.0 - t.a) : lamp;
  if (uTextureGlow != 0) c.a = vColor.a;
  // Flat pieces (quads: signs, button faces, the road's paint) come with no
  // normal and keep their colours exactly.
  if (vShaded > 0.5) {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, uLightDir), 0.0);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * d;
    c.rgb *= mix(light, vec3(1.0), glow);
  }
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((length(vToEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f * f * (1.0 - 0.5 * glow));
  }
  c.rgb = min(c.rgb, vec3(1.0));
  c.a = min(c.a, 1.0);
  fragColor = c;
}
)";

constexpr const char* kFlatVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

constexpr const char* kFlatFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 fragColor;
void main() {
  vec4 t;
  if (uMode == 1) {
    t = vec4(1.0, 1.0, 1.0, texture(uTex, vUv).r);
  } else if (uMode == 2) {
    float r = length(vUv - vec2(0.5));
    t = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.15, 0.5, r));
  } else {
    t = texture(uTex, vUv);
  }
  vec4 c = t * vColor;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

void face(std::vector<LitVertex>& out, Vec3 n, Vec3 u, Vec3 v) {
  const Vec3 c = n * 0.5f;
  const Vec2 k[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) {
    const Vec3 p = c + u * k[i].x + v * k[i].y;
    out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, k[i].x + 0.5f, k[i].y + 0.5f});
  }
}

// Faces are laid out so that each texture reads upright from outside; the top
// runs its v along +z, the direction of travel, so a road texture scrolls
// with the offset's y.
std::vector<LitVertex> boxVertices() {
  std::vector<LitVertex> v;
  face(v, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  face(v, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
  face(v, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  face(v, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  face(v, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  face(v, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1});
  return v;
}

// The slope's normal is (0, 1, 1) in the unit box; the vertex shader corrects
// it for the part's scale.
std::vector<LitVertex> wedgeVertices() {
  std::vector<LitVertex> v;
  const float k = 0.70710678f;
  auto tri = [&](Vec3 n, Vec3 a, Vec3 b, Vec3 c) {
    // The world's axes are left-handed: a face seen from outside runs a, c, b.
    for (const Vec3& p : {a, c, b}) v.push_back({p.x, p.y, p.z, n.x, n.y, n.z, p.x + 0.5f, p.z + 0.5f});
  };
  const Vec3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, fl{-0.5f, -0.5f, 0.5f}, fr{0.5f, -0.5f, 0.5f};
  const Vec3 tl{-0.5f, 0.5f, -0.5f}, tr{0.5f, 0.5f, -0.5f};
  tri({0, 0, -1}, bl, tl, tr);  // back
  tri({0, 0, -1}, bl, tr, br);
  tri({0, k, k}, tl, fl, fr);  // slope
  tri({0, k, k}, tl, fr, tr);
  tri({0, -1, 0}, bl, br, fr);  // bottom
  tri({0, -1, 0}, bl, fr, fl);
  tri({-1, 0, 0}, bl, fl, tl);  // sides
  tri({1, 0, 0}, br, tr, fr);
  return v;
}

std::vector<LitVertex> quadVertices() {
  std::vector<LitVertex> v;
  face(v, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  for (auto& p : v) p.z = 0;
  return v;
}

std::vector<LitVertex> cylinderVertices() {
  constexpr int kSegments = 16;
  std::vector<LitVertex> v;
  auto at = [](int i) {
    const float a = 2 * kPi * static_cast<float>(i) / kSegments;
    return Vec2{std::cos(a), std::sin(a)};
  };
  for (int i = 0; i < kSegments; ++i) {
    const Vec2 a = at(i), b = at(i + 1);
    const float ua = static_cast<float>(i) / kSegments, ub = static_cast<float>(i + 1) / kSegments;
    const LitVertex q[4] = {{a.x * 0.5f, -0.5f, a.y * 0.5f, a.x, 0, a.y, ua, 0},
                            {b.x * 0.5f, -0.5f, b.y * 0.5f, b.x, 0, b.y, ub, 0},
                            {b.x * 0.5f, 0.5f, b.y * 0.5f, b.x, 0, b.y, ub, 1},
                            {a.x * 0.5f, 0.5f, a.y * 0.5f, a.x, 0, a.y, ua, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) v.push_back(q[k]);
    for (float y : {-0.5f, 0.5f}) {
      // Caps map the disc onto the texture, so a coin texture shows whole; the
      // bottom one runs the other way round so that it faces out too.
      const Vec2 p = y > 0 ? a : b, q = y > 0 ? b : a;
      v.push_back({0, y, 0, 0, y * 2, 0, 0.5f, 0.5f});
      v.push_back({p.x * 0.5f, y, p.y * 0.5f, 0, y * 2, 0, 0.5f + p.x * 0.5f, 0.5f + p.y * 0.5f});
      v.push_back({q.x * 0.5f, y, q.y * 0.5f, 0, y * 2, 0, 0.5f + q.x * 0.5f, 0.5f + q.y * 0.5f});
    }
  }
  return v;
}

std::vector<LitVertex> sphereVertices() {
  constexpr int kRings = 8, kSegments = 12;
  std::vector<LitVertex> v;
  auto at = [](int ring, int seg) {
    const float t = kPi * static_cast<float>(ring) / kRings, p = 2 * kPi * static_cast<float>(seg) / kSegments;
    const Vec3 n{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
    return LitVertex{n.x * 0.5f,
                     n.y * 0.5f,
                     n.z * 0.5f,
                     n.x,
                     n.y,
                     n.z,
                     static_cast<float>(seg) / kSegments,
                     1 - static_cast<float>(ring) / kRings};
  };
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const LitVertex q[4] = {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)};
      for (int k : {0, 2, 1, 0, 3, 2}) v.push_back(q[k]);
    }
  return v;
}

}  // namespace

std::vector<std::uint8_t> nextMipLevel(const std::uint8_t* rgba, int width, int height, int& nextWidth,
                                       int& nextHeight) {
  nextWidth = std::max(width / 2, 1);
  nextHeight = std::max(height / 2, 1);
  // Where a smaller texel's centre falls between two larger ones: the lower
  // index and the weight of the upper one.
  struct Tap {
    int at;
    float weight;
  };
  auto taps = [](int from, int to) {
    std::vector<Tap> out(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
      const float c = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
      const float lo = std::floor(c);
      out[static_cast<std::size_t>(i)] = {std::clamp(static_cast<int>(lo), 0, from - 1), c - lo};
    }
    return out;
  };
  const std::vector<Tap> xs = taps(width, nextWidth), ys = taps(height, nextHeight);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nextWidth) * static_cast<std::size_t>(nextHeight) * 4);
  auto texel = [&](int x, int y, int c) {
    return static_cast<float>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
  };
  auto blend = [](float a, float b, float w) { return a + (b - a) * w; };
  std::size_t o = 0;
  for (const Tap& ty : ys) {
    const int y1 = std::min(ty.at + 1, height - 1);
    for (const Tap& tx : xs) {
      const int x1 = std::min(tx.at + 1, width - 1);
      for (int c = 0; c < 4; ++c) {
        const float low = blend(texel(tx.at, ty.at, c), texel(x1, ty.at, c), tx.weight);
        const float high = blend(texel(tx.at, y1, c), texel(x1, y1, c), tx.weight);
        out[o++] = static_cast<std::uint8_t>(std::lround(std::clamp(blend(low, high, ty.weight), 0.0f, 255.0f)));
      }
    }
  }
  return out;
}

void pushQuad(std::vector<FlatVertex>& out, const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv, Color col) {
  for (int k : {0, 1, 2, 0, 2, 3})
    out.push_back({c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, col.r, col.g, col.b, col.a});
}

void GlFrame::apply() const {
  // GL counts rows from the bottom, the letterbox from the top.
  const int y = windowHeight - box.y - box.height;
  glViewport(box.x, y, box.width, box.height);
  glScissor(box.x, y, box.width, box.height);
}

GlResources::GlResources() {
  // Opaque surfaces get a program without discard, so the rasteriser can test
  // depth before shading and skip what is hidden behind nearer surfaces.
  const std::string cutout = std::string("#define QV_CUTOUT 1\n") + kLitFs;
  lit_[0] = linkProgram(kLitVs, kLitFs);
  lit_[1] = linkProgram(kLitVs, cutout.c_str());
  flat_ = linkProgram(kFlatVs, kFlatFs);
  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  for (std::size_t k = 0; k < lit_.size(); ++k) {
    const GLuint l = lit_[k];
    litU_[k] = {u(l, "uMvp"),      u(l, "uTextured"),   u(l, "uCutoff"),        u(l, "uLightDir"),
                u(l, "uEye"),      u(l, "uFogColor"),   u(l, "uFogRange"),      u(l, "uTex"),
                u(l, "uSunColor"), u(l, "uSkyAmbient"), u(l, "uGroundAmbient"), u(l, "uTextureGlow")};
  }
  flatU_ = {u(flat_, "uMvp"), u(flat_, "uMode"), u(flat_, "uTex")};
  buildShapes();

  const std::uint8_t w[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

GlResources::~GlResources() {
  for (Shape& sh : shapes_) {
    glDeleteBuffers(1, &sh.vbo);
    glDeleteBuffers(1, &sh.ibo);
    glDeleteVertexArrays(1, &sh.vao);
  }
  glDeleteBuffers(1, &instanceVbo_);
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &streamVao_);
  for (GLuint l : lit_) glDeleteProgram(l);
  glDeleteProgram(flat_);
}

void GlResources::buildShapes() {
  std::array<std::vector<LitVertex>, kShapeCount> all = {boxVertices(), quadVertices(), cylinderVertices(),
                                                          sphereVertices(), wedgeVertices()};
  // Quads carry no normal: the lit program leaves them unshaded.
  for (LitVertex& v : all[static_cast<int>(MeshShape::Quad)]) v.nx = v.ny = v.nz = 0;
  glGenBuffers(1, &instanceVbo_);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Shared corners are stored once: the software rasteriser shades each
    // index's vertex once per instance, not once per triangle.
    std::vector<LitVertex> unique;
    std::vector<GLushort> indices;
    std::map<std::array<float, 8>, GLushort> seen;
    for (const LitVertex& v : all[i]) {
      const std::array<float, 8> key{v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v};
      auto [it, fresh] = seen.emplace(key, static_cast<GLushort>(unique.size()));
      if (fresh) unique.push_back(v);
      indices.push_back(it->second);
    }
    Shape& sh = shapes_[i];
    sh.count = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &sh.vao);
    glGenBuffers(1, &sh.vbo);
    glGenBuffers(1, &sh.ibo);
    glBindVertexArray(sh.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, sh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(LitVertex)), unique.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(LitVertex), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint k = 0; k < 6; ++k) {
      glEnableVertexAttribArray(3 + k);
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(static_cast<std::size_t>(k) * 4 * sizeof(float)));
      glVertexAttribDivisor(3 + k, 1);
    }
  }
  glBindVertexArray(0);
}

void GlResources::drawInstances(MeshShape shape, const std::vector<Instance>& instances, GLuint texture, float cutoff,
                                bool textureGlow) {
  if (instances.empty()) return;
  const Shape& sh = shapes_[static_cast<int>(shape)];
  const std::size_t k = cutoff >= 0 ? 1 : 0;
  glUseProgram(lit_[k]);
  glUniform1i(litU_[k].textureGlow, textureGlow ? 1 : 0);
  glUniform1i(litU_[k].textured, texture ? 1 : 0);
  glUniform1f(litU_[k].cutoff, cutoff);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(sh.vao);
  glDrawElementsInstanced(GL_TRIANGLES, sh.count, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += static_cast<std::size_t>(sh.count / 3) * instances.size();
}

GLuint GlResources::texture(const TextureLibrary& library, std::string_view name) {
  if (name.empty()) return 0;
  const Texture* t = library.get(name);
  auto it = textures_.find(name);
  if (!t) {
    if (it != textures_.end()) {
      glDeleteTextures(1, &it->second.id);
      textures_.erase(it);
    }
    return 0;
  }
  if (it != textures_.end() && it->second.version == t->version) return it->second.id;
  if (it == textures_.end()) {
    it = textures_.emplace(std::string(name), CachedTexture{}).first;
    glGenTextures(1, &it->second.id);
  }
  it->second.version = t->version;
  glBindTexture(GL_TEXTURE_2D, it->second.id);
  // Library rows run bottom to top, as OpenGL's do: uploaded as they are.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
  // The smaller levels are made here rather than by glGenerateMipmap: Mesa's
  // software rasteriser generates them with a blit whose shaders it compiles
  // first, a quarter of the CPU time before the first frame, while these
  // images are at most a few hundred texels across.
  int w = t->width, h = t->height;
  std::vector<std::uint8_t> level;
  for (GLint k = 1; w > 1 || h > 1; ++k) {
    int nw = 0, nh = 0;
    level = nextMipLevel(k == 1 ? t->pixels.data() : level.data(), w, h, nw, nh);
    w = nw, h = nh;
    glTexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return it->second.id;
}

GLuint GlResources::fontTexture() {
  if (!fontTex_) {
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (fontVersion_ != font_.version()) {
    fontVersion_ = font_.version();
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.texels().data());
  }
  return fontTex_;
}

void GlResources::drawFlat(const std::vector<FlatVertex>& triangles, const Mat4& mvp, GLuint texture, FlatMode mode) {
  if (triangles.empty()) return;
  glUseProgram(flat_);
  glUniformMatrix4fv(flatU_.mvp, 1, GL_FALSE, mvp.m);
  glUniform1i(flatU_.mode, static_cast<int>(mode));
  glUniform1i(flatU_.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // A fresh store each draw, so the driver never waits for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(FlatVertex)), triangles.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += triangles.size() / 3;
}

}  // namespace qv
