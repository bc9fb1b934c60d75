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
// The program is built in variants (LitVariant): the software rasteriser runs
// both sides of a branch on a uniform, so what a batch does not need is left
// out of its build rather than skipped.
// - QV_SMOOTH: the round primitives, lit per fragment from the interpolated
//   normal. Every other primitive has flat faces whose corners share their
//   face's normal, so its light is worked out once per vertex and taken flat.
// - QV_TEXTURED, QV_GLOW (a textured façade whose clear texels are lights),
//   QV_CUTOUT (the alpha test), QV_FOG (perspective views).
// - QV_TURN_FACES: the box, stored as one face per axis (see boxVertices()),
//   and with QV_CYLINDER the cylinder, stored with its top cap only.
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
#ifdef QV_TURN_FACES
// The eye (w 1), or for a flat view the direction towards the viewer (w 0).
uniform vec4 uViewer;
#endif
flat out vec4 vColor;
flat out float vLamp;
#ifdef QV_SMOOTH
out vec3 vNormal;
flat out float vShaded;
#else
uniform vec3 uLightDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
flat out vec3 vLight;
#endif
#ifdef QV_FOG
out vec3 vToEye;
#endif
#ifdef QV_TEXTURED
out vec2 vUv;
#endif
void main() {
  mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
  vec3 pos = aPos;
  vec3 faceNormal = aNormal;
  vec2 uv = aUv;
#ifdef QV_TURN_FACES
  // Of the two faces across an axis at most one faces the eye: the face
  // stored is turned half round onto the opposite side when that is the one,
  // which gives exactly that face's corners, normal and texture coordinates
  // (a cylinder's bottom cap shows its disc mirrored: u runs the other way).
  // The test is the rasteriser's own, made once per face in the world: the
  // eye on the outer side of the face's plane. The plane's normal comes from
  // the cofactors of the model matrix, right under any shear, with the sign
  // of its determinant.
#ifdef QV_CYLINDER
  if (aNormal.y > 0.5) {
#endif
    vec3 ax = m[0].xyz, ay = m[1].xyz, az = m[2].xyz;
    vec3 cx = cross(ay, az), cy = cross(az, ax), cz = cross(ax, ay);
    vec3 outward = (aNormal.x * cx + aNormal.y * cy + aNormal.z * cz) * dot(ax, cx);
    vec3 centre = (m * vec4(aNormal * 0.5, 1.0)).xyz;
    if (dot(uViewer.xyz - centre * uViewer.w, outward) < 0.0) {
      vec3 turn = abs(aNormal.y) > 0.5 ? vec3(-1.0, -1.0, 1.0) : vec3(-1.0, 1.0, -1.0);
      pos *= turn;
      faceNormal *= turn;
#ifdef QV_CYLINDER
      uv.x = 1.0 - uv.x;
#endif
    }
#ifdef QV_CYLINDER
  }
#endif
#endif
  vec4 w = m * vec4(pos, 1.0);
  // Parts are rotated and scaled: dividing by the squared axis lengths turns
  // the model matrix into its inverse transpose, so a squashed wedge's slope
  // still faces the way it looks.
  vec3 s2 = max(vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz)), vec3(1e-8));
  vec3 normal = mat3(m) * (faceNormal / s2);
  // A colour brighter than white is a lamp: it does not take the sun's light.
  vLamp = max(iColor.r, max(iColor.g, iColor.b)) > 1.0 ? 1.0 : 0.0;
  // Flat pieces (quads: signs, button faces, the road's paint) come with no
  // normal and keep their colours exactly.
#ifdef QV_SMOOTH
  vNormal = normal;
  vShaded = dot(faceNormal, faceNormal);
#else
  vLight = vec3(1.0);
  if (dot(faceNormal, faceNormal) > 0.5 && vLamp < 0.5) {
    vec3 n = normalize(normal);
    float d = max(dot(n, uLightDir), 0.0);
    vLight = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * d;
  }
#endif
#ifdef QV_FOG
  vToEye = uEye - w.xyz;
#endif
#ifdef QV_GLOW
  // Façades take their windows from where they stand, one tile per 24
  // units, so every building has storeys of one height whatever its size.
  vec3 an = abs(normal);
  vUv = (an.x > an.z ? w.zy : w.xy) / 24.0 * iUv.xy + iUv.zw;
#elif defined(QV_TEXTURED)
  vUv = uv * iUv.xy + iUv.zw;
#endif
  vColor = iColor;
  gl_Position = uMvp * w;
}
)";

constexpr const char* kLitFs = R"(flat in vec4 vColor;
flat in float vLamp;
#ifdef QV_SMOOTH
in vec3 vNormal;
flat in float vShaded;
uniform vec3 uLightDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
#else
flat in vec3 vLight;
#endif
#ifdef QV_FOG
in vec3 vToEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
#ifdef QV_TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef QV_CUTOUT
uniform float uCutoff;
#endif
out vec4 fragColor;
void main() {
  vec4 c = vColor;
#ifdef QV_TEXTURED
  vec4 t = texture(uTex, vUv);
  c *= t;
#endif
#ifdef QV_CUTOUT
  if (c.a < uCutoff) discard;
#endif
#ifdef QV_SMOOTH
  vec3 light = vec3(1.0);
  if (vShaded > 0.5 && vLamp < 0.5) {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, uLightDir), 0.0);
    light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * d;
  }
#else
  vec3 light = vLight;
#endif
#ifdef QV_GLOW
  // A glowing texture's clear texels (lit windows) shine as lamps do.
  float glow = max(vLamp, 1.0 - t.a);
  c.a = vColor.a;
  c.rgb *= mix(light, vec3(1.0), 1.0 - t.a);
#else
  float glow = vLamp;
  c.rgb *= light;
#endif
#ifdef QV_FOG
  float f = clamp((length(vToEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor, f * f * (1.0 - 0.5 * glow));
#endif
  c.rgb = min(c.rgb, vec3(1.0));
  c.a = min(c.a, 1.0);
  fragColor = c;
}
)";

// The attribute locations must match the pointers the constructor sets on streamVao_.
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

// One build per FlatMode (QV_MODE), for the reason the lit program has
// variants.
constexpr const char* kFlatFs = R"(in vec2 vUv;
in vec4 vColor;
#if QV_MODE != 2
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#if QV_MODE == 1
  vec4 t = vec4(1.0, 1.0, 1.0, texture(uTex, vUv).r);
#elif QV_MODE == 2
  float r = length(vUv - vec2(0.5));
  vec4 t = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.15, 0.5, r));
#else
  vec4 t = texture(uTex, vUv);
#endif
  vec4 c = t * vColor;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// Adds one side of the unit cube, half a unit out along n, with the texture's u and v running
// along the vectors u and v. The cross product of u and v must be -n: that gives the winding
// drawBatches() treats as the outside, and the opposite one would be culled.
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
// Only the back, the right and the top are stored: the front is the back
// turned half round the y axis, the left the right turned so, and the bottom
// the top turned half round the z axis, corner for corner with the same
// texture coordinates. The vertex shader turns each stored face to the side
// the eye sees (QV_TURN_FACES), so a box costs the rasteriser's set-up three
// faces rather than six, three of which it would cull.
std::vector<LitVertex> boxVertices() {
  std::vector<LitVertex> v;
  face(v, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  face(v, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  face(v, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  return v;
}

// The slope's normal is (0, 1, 1) in the unit box; the vertex shader corrects
// it for the part's scale.
std::vector<LitVertex> wedgeVertices() {
  std::vector<LitVertex> v;
  // One over the square root of two, so the slope's normal has length 1. On a part stretched by 4
  // along z, the shader's correction turns (0, k, k) into (0, k, k/4), which is at right angles to
  // the flatter slope.
  const float k = 0.70710678f;
  // The uvs are the position seen from above, so the slope and the bottom each show the whole
  // image; on the upright faces one of the two coordinates stays constant.
  auto tri = [&](Vec3 n, Vec3 a, Vec3 b, Vec3 c) {
    // The world's axes are left-handed: a face seen from outside runs a, c, b.
    for (const Vec3& p : {a, c, b}) v.push_back({p.x, p.y, p.z, n.x, n.y, n.z, p.x + 0.5f, p.z + 0.5f});
  };
  // The high edge, tl to tr, stands over the back at z -0.5, and the slope falls from it to the
  // low edge at z +0.5.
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
  // face() sets its square half a unit out; moved to z 0, the quad lies in the plane of the part's
  // own offset.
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
    // The cap maps the disc onto the texture, so a coin texture shows whole.
    // Only the top is stored: the vertex shader turns it half round the z
    // axis to make the bottom when that is the cap the eye sees
    // (QV_TURN_FACES).
    v.push_back({0, 0.5f, 0, 0, 1, 0, 0.5f, 0.5f});
    v.push_back({a.x * 0.5f, 0.5f, a.y * 0.5f, 0, 1, 0, 0.5f + a.x * 0.5f, 0.5f + a.y * 0.5f});
    v.push_back({b.x * 0.5f, 0.5f, b.y * 0.5f, 0, 1, 0, 0.5f + b.x * 0.5f, 0.5f + b.y * 0.5f});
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
      // At the poles one of the quad's two triangles has two corners on the
      // pole and no area: it is left out.
      if (r > 0)
        for (int k : {0, 2, 1}) v.push_back(q[k]);
      if (r < kRings - 1)
        for (int k : {0, 3, 2}) v.push_back(q[k]);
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

// Takes the corners in order around the quad and splits it along the diagonal from 0 to 2. It
// appends exactly six vertices, a number GlRenderer::drawSky() relies on to recolour the quad it
// has just added.
void pushQuad(std::vector<FlatVertex>& out, const std::array<Vec3, 4>& c, const std::array<Vec2, 4>& uv, Color col) {
  for (int k : {0, 1, 2, 0, 2, 3})
    out.push_back({c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, col.r, col.g, col.b, col.a});
}

// Sets both rectangles because glClear ignores the viewport but obeys the scissor, which keeps a
// clear inside the picture. The caller has to enable the scissor test. In a window 720 high, a box
// at y 20 with height 600 starts at GL row 100.
void GlFrame::apply() const {
  // GL counts rows from the bottom, the letterbox from the top.
  const int y = windowHeight - box.y - box.height;
  glViewport(box.x, y, box.width, box.height);
  glScissor(box.x, y, box.width, box.height);
}

GlResources::GlResources() {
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
  for (const LitProgram& l : lit_)
    if (l.id) glDeleteProgram(l.id);
  for (const FlatProgram& f : flat_)
    if (f.id) glDeleteProgram(f.id);
}

void GlResources::buildShapes() {
  // The order must follow the values of MeshShape, since drawInstances() indexes shapes_ by them.
  std::array<std::vector<LitVertex>, kShapeCount> all = {boxVertices(), quadVertices(), cylinderVertices(),
                                                          sphereVertices(), wedgeVertices()};
  // Quads carry no normal: the lit program leaves them unshaded.
  for (LitVertex& v : all[static_cast<int>(MeshShape::Quad)]) v.nx = v.ny = v.nz = 0;
  // One buffer serves every shape. It has to exist before the loop, where each vertex array
  // records it as the source of its instance attributes.
  glGenBuffers(1, &instanceVbo_);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Shared corners are stored once: the software rasteriser shades each
    // index's vertex once per instance, not once per triangle.
    std::vector<LitVertex> unique;
    std::vector<GLushort> indices;
    // Keyed on all eight floats, so vertices merge only when position, normal and uv are exactly
    // equal; a corner shared by two faces of a box stays separate for each.
    std::map<std::array<float, 8>, GLushort> seen;
    for (const LitVertex& v : all[i]) {
      const std::array<float, 8> key{v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v};
      // The size before the push is the index a new vertex will get; for a known one emplace
      // changes nothing and hands back the earlier index. The 16-bit indices are ample: the
      // sphere, the largest shape, has 576 vertices even before merging.
      auto [it, fresh] = seen.emplace(key, static_cast<GLushort>(unique.size()));
      if (fresh) unique.push_back(v);
      indices.push_back(it->second);
    }
    Shape& sh = shapes_[i];
    sh.count = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &sh.vao);
    glGenBuffers(1, &sh.vbo);
    glGenBuffers(1, &sh.ibo);
    // The vertex array must be bound first, because the element buffer binding is stored in it.
    // The array buffer binding is not; each glVertexAttribPointer call records the buffer bound at
    // that moment.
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
    // Six vec4s fill locations 3 to 8: four matrix columns, the colour and the uv transform. For k
    // = 4, the colour, that is location 7 at byte 64. The divisor of 1 moves them on once per
    // instance instead of once per vertex.
    for (GLuint k = 0; k < 6; ++k) {
      glEnableVertexAttribArray(3 + k);
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(static_cast<std::size_t>(k) * 4 * sizeof(float)));
      glVertexAttribDivisor(3 + k, 1);
    }
  }
  glBindVertexArray(0);
}

GlResources::LitProgram& GlResources::litProgram(unsigned variant) {
  LitProgram& p = lit_[variant];
  if (p.id) return p;
  // Built when a batch first needs it: a scene draws with a few of them.
  std::string defines;
  if (variant & kLitTextured) defines += "#define QV_TEXTURED 1\n";
  if (variant & kLitGlow) defines += "#define QV_GLOW 1\n";
  // Opaque surfaces get a build without discard, so the rasteriser can test
  // depth before shading and skip what is hidden behind nearer surfaces.
  if (variant & kLitCutout) defines += "#define QV_CUTOUT 1\n";
  if (variant & kLitSmooth) defines += "#define QV_SMOOTH 1\n";
  if (variant & kLitFog) defines += "#define QV_FOG 1\n";
  if (variant & (kLitBoxFaces | kLitCylinderCap)) defines += "#define QV_TURN_FACES 1\n";
  if (variant & kLitCylinderCap) defines += "#define QV_CYLINDER 1\n";
  p.id = linkProgram((defines + kLitVs).c_str(), (defines + kLitFs).c_str());
  auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.u = {u("uMvp"),      u("uCutoff"),     u("uLightDir"),      u("uEye"),      u("uFogColor"), u("uFogRange"),
         u("uSunColor"), u("uSkyAmbient"), u("uGroundAmbient"), u("uTex"),       u("uViewer")};
  p.cameraVersion = 0;
  return p;
}

void GlResources::drawInstances(MeshShape shape, const std::vector<Instance>& instances, GLuint texture, float cutoff,
                                bool textureGlow) {
  if (instances.empty()) return;
  const Shape& sh = shapes_[static_cast<int>(shape)];
  unsigned variant = 0;
  if (texture) variant |= textureGlow ? kLitTextured | kLitGlow : kLitTextured;
  if (cutoff >= 0) variant |= kLitCutout;
  if (shape == MeshShape::Cylinder || shape == MeshShape::Sphere) variant |= kLitSmooth;
  if (litCamera_.fogRange.y > litCamera_.fogRange.x) variant |= kLitFog;
  if (shape == MeshShape::Box) variant |= kLitBoxFaces;
  if (shape == MeshShape::Cylinder) variant |= kLitCylinderCap;
  LitProgram& p = litProgram(variant);
  glUseProgram(p.id);
  if (p.cameraVersion != litCameraVersion_) {
    // The camera's uniforms reach a program when it first draws for it.
    p.cameraVersion = litCameraVersion_;
    const LitCamera& c = litCamera_;
    glUniformMatrix4fv(p.u.mvp, 1, GL_FALSE, c.viewProjection.m);
    glUniform3f(p.u.lightDir, c.lightDir.x, c.lightDir.y, c.lightDir.z);
    glUniform3f(p.u.sunColor, c.sunColor.r, c.sunColor.g, c.sunColor.b);
    glUniform3f(p.u.skyAmbient, c.skyAmbient.r, c.skyAmbient.g, c.skyAmbient.b);
    glUniform3f(p.u.groundAmbient, c.groundAmbient.r, c.groundAmbient.g, c.groundAmbient.b);
    glUniform3f(p.u.eye, c.eye.x, c.eye.y, c.eye.z);
    if (c.orthographic)
      glUniform4f(p.u.viewer, -c.forward.x, -c.forward.y, -c.forward.z, 0);
    else
      glUniform4f(p.u.viewer, c.eye.x, c.eye.y, c.eye.z, 1);
    glUniform3f(p.u.fogColor, c.fogColor.r, c.fogColor.g, c.fogColor.b);
    glUniform2f(p.u.fogRange, c.fogRange.x, c.fogRange.y);
    glUniform1i(p.u.tex, 0);
  }
  if (cutoff >= 0) glUniform1f(p.u.cutoff, cutoff);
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

// Call it after the layout whose glyphs are to be drawn, so that any change made to the atlas by
// then is uploaded first.
GLuint GlResources::fontTexture() {
  if (!fontTex_) {
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped so that filtering at one edge of the atlas does not pick up texels from the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (fontVersion_ != font_.version()) {
    fontVersion_ = font_.version();
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    // Rows are one byte per texel and tightly packed, so the default alignment of 4 must not be
    // assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.texels().data());
  }
  return fontTex_;
}

void GlResources::drawFlat(const std::vector<FlatVertex>& triangles, const Mat4& mvp, GLuint texture, FlatMode mode) {
  if (triangles.empty()) return;
  FlatProgram& p = flat_[static_cast<std::size_t>(mode)];
  if (!p.id) {
    // Built when first drawn with, as the lit program's builds are.
    const std::string define = "#define QV_MODE " + std::to_string(static_cast<int>(mode)) + "\n";
    p.id = linkProgram(kFlatVs, (define + kFlatFs).c_str());
    p.mvp = glGetUniformLocation(p.id, "uMvp");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
  }
  glUseProgram(p.id);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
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
