// Every image of the game, drawn in code: road surfaces, coins, pick-ups and the
// in-run buttons in their normal and pressed looks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/content_kit.h"
#include "platform/render/texture_library.h"

namespace content {
namespace {

using qv::Color;

Color mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A cheap repeatable grain so flat surfaces do not look like plastic.
float grain(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 255u) / 255.0f;
}

// Distance from the pixel centre to the texture centre, in units of half the size.
float radial(int x, int y, int size) {
  float h = static_cast<float>(size) / 2.0f;
  float dx = (static_cast<float>(x) + 0.5f - h) / h, dy = (static_cast<float>(y) + 0.5f - h) / h;
  return std::sqrt(dx * dx + dy * dy);
}

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance from (u, v) to a box of half sizes hw, hh at (cu, cv), negative inside.
float boxDistance(float u, float v, float cu, float cv, float hw, float hh) {
  const float qx = std::fabs(u - cu) - hw, qy = std::fabs(v - cv) - hh;
  return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// How much of a texel `texel` wide lies inside a shape at signed distance d.
float coverage(float d, float texel) { return std::clamp(0.5f - d / texel, 0.0f, 1.0f); }

// The shape of a face, worked out once for all the looks that share it (a
// button and its pressed look): per texel, the share of the fill's gradient
// that shows (`fill`, the rest is the rim and symbol colour), where the
// gradient runs (`along`), and the alpha.
struct FaceShape {
  int w = 0, h = 0;
  std::vector<float> fill, along, alpha;
  FaceShape(int width, int height)
      : w(width), h(height), fill(static_cast<std::size_t>(w * h)), along(fill.size()), alpha(fill.size()) {}

  // One look: the gradient from `a` (along 0) to `b` (along 1), and `ink`
  // where the fill does not show. Texels outside keep the ink's colour, so
  // filtering leaves no dark fringe at the outline.
  void paint(qv::TextureLibrary& lib, const char* name, Color a, Color b, Color ink) const {
    // Channel by channel on plain floats: a Color passed by value through a
    // helper for each texel costs several times as much.
    const float from[4] = {a.r, a.g, a.b, a.a}, to[4] = {b.r, b.g, b.b, b.a}, rim[4] = {ink.r, ink.g, ink.b, ink.a};
    std::vector<std::uint8_t> px(fill.size() * 4);
    for (std::size_t i = 0; i < fill.size(); ++i) {
      const float t = along[i], f = fill[i];
      for (int k = 0; k < 4; ++k) {
        const float grad = from[k] + (to[k] - from[k]) * t;
        const float c = rim[k] + (grad - rim[k]) * f;
        px[i * 4 + k] = qv::colorByte(k == 3 ? c * alpha[i] : c);
      }
    }
    lib.add(name, w, h, std::move(px));
  }
};

// A round button, in its normal and pressed looks: a disc of `face` with a white
// rim and a white symbol. `glyph` gives the signed distance to the symbol
// (coordinates -1..1 from the centre). Every edge is antialiased, and the disc's
// alpha runs out over a few texels, so the cut-out edge stays round when a large
// window magnifies it.
template <class Glyph>
void roundButton(qv::TextureLibrary& lib, const char* name, const char* pressed, Color face, Glyph glyph) {
  constexpr int kSize = 128;
  constexpr float kTexel = 2.0f / kSize, kRamp = 1.5f;
  FaceShape s(kSize, kSize);
  for (int y = 0, i = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x, ++i) {
      const float u = (static_cast<float>(x) + 0.5f) / (kSize / 2.0f) - 1.0f;
      const float v = (static_cast<float>(y) + 0.5f) / (kSize / 2.0f) - 1.0f;
      const float r = length(u, v);
      s.along[i] = r;
      s.fill[i] = (1 - coverage(glyph(u, v), kTexel)) * (1 - coverage(0.9f - r, kTexel));
      s.alpha[i] = std::clamp(0.5f - (r - 0.985f) / (2 * kRamp * kTexel), 0.0f, 1.0f);
    }
  const Color white{1, 1, 1, 1};
  s.paint(lib, name, face, darker(face, 0.6f), white);
  const Color dark = darker(face, 0.55f);
  s.paint(lib, pressed, dark, darker(dark, 0.6f), white);
}

float brakeGlyph(float u, float v) { return boxDistance(u, v, 0, 0, 0.55f, 0.14f); }
float nitrousGlyph(float u, float v) {
  // An upward arrow: a triangle (base at v = 0, tip at v = 0.6) over a shaft.
  const float side = (std::fabs(u) / 0.9f + v - 0.6f) / length(1 / 0.9f, 1.0f);
  const float head = std::max(-v, side);
  return std::min(head, boxDistance(u, v, 0, -0.275f, 0.16f, 0.275f));
}
float pauseGlyph(float u, float v) {
  return std::min(boxDistance(u, v, -0.23f, 0, 0.11f, 0.45f), boxDistance(u, v, 0.23f, 0, 0.11f, 0.45f));
}

// The shape of the rounded panels and menu buttons: a rounded rectangle with a
// rim, its gradient running bottom to top, and a soft outline: alpha runs from 1
// to 0 across a few texels, so a quad cut out at alpha 0.5 keeps a smooth edge
// however far a large window magnifies it.
FaceShape roundedPanelShape() {
  constexpr int kW = 256, kH = 96;
  constexpr float kInset = 1.5f, kRadius = 24, kRim = 5, kRamp = 1.5f;
  FaceShape s(kW, kH);
  for (int y = 0, i = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x, ++i) {
      // Signed distance to the outline, negative inside.
      const float sd = boxDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, kW / 2.0f, kH / 2.0f,
                                   kW / 2.0f - kInset - kRadius, kH / 2.0f - kInset - kRadius) -
                       kRadius;
      s.along[i] = static_cast<float>(y) / kH;
      s.fill[i] = std::clamp(-sd - kRim + 0.5f, 0.0f, 1.0f);
      s.alpha[i] = std::clamp(0.5f - sd / (2 * kRamp), 0.0f, 1.0f);
    }
  return s;
}

}  // namespace

namespace tex {
std::vector<std::string> all() {
  return {kAsphalt,      kCityStreet,     kGrass,     kWater,        kNeon,         kWindows,
          kCoin,         kMagnet,         kNitroCan,  kCarPaint,     kBrake,        kBrakePressed,
          kNitrous,      kNitrousPressed, kPause,     kPausePressed, kMenuButton,   kMenuButtonPressed,
          kGauge,        kPanel,          kTiltPhone, kFlame,        kGroundShadow, kPromptPanel,
          kPromptButton, kVideoButton};
}
}  // namespace tex

void registerTextures(qv::Engine& e) {
  auto& lib = e.get<qv::TextureLibrary>();
  if (lib.has(tex::kAsphalt)) return;  // already drawn for this engine

  // Road surfaces are drawn for one 40-unit stretch of road and repeated along
  // the block by the material's texture scale.
  lib.add(tex::kAsphalt, 64, 64, [](int x, int y) {
    float g = grain(x, y) * 0.06f;
    Color base{0.22f + g, 0.22f + g, 0.24f + g};
    bool edge = x < 3 || x > 60;
    bool dash = (x == 21 || x == 22 || x == 41 || x == 42) && y < 32;
    return (edge || dash) ? Color{0.95f, 0.95f, 0.9f} : base;
  });
  lib.add(tex::kCityStreet, 64, 64, [](int x, int y) {
    float g = grain(x, y) * 0.05f;
    Color base{0.16f + g, 0.15f + g, 0.19f + g};
    bool centre = (x == 31 || x == 32);
    bool dash = (x == 15 || x == 48) && y < 24;
    if (centre) return Color{0.95f, 0.78f, 0.1f};
    return dash ? Color{0.85f, 0.85f, 0.85f} : base;
  });
  lib.add(tex::kGrass, 32, 32, [](int x, int y) {
    float g = grain(x, y);
    return Color{0.18f + 0.08f * g, 0.45f + 0.15f * g, 0.16f + 0.05f * g};
  });
  lib.add(tex::kWater, 32, 32, [](int x, int y) {
    float w = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.4f + std::sin(static_cast<float>(y) * 0.3f) * 2.0f);
    return mix(Color{0.05f, 0.25f, 0.5f}, Color{0.35f, 0.65f, 0.9f}, w * 0.6f);
  });
  lib.add(tex::kNeon, 64, 8, [](int x, int) {
    static constexpr Color kColors[] = {{1, 0.1f, 0.6f}, {0.1f, 0.9f, 1}, {1, 0.85f, 0.1f}, {0.5f, 1, 0.2f}};
    return (x % 16) < 12 ? kColors[(x / 16) % 4] : Color{0.05f, 0.05f, 0.08f};
  });
  // Lit panes are clear (alpha 0): a material that glows ("_Glow") shows them
  // at full strength at dusk, one that does not shows them as warm panes.
  // Drawn at 16 texels a pane so that a façade close by keeps crisp panes.
  lib.add(tex::kWindows, 64, 64, [](int x, int y) {
    bool pane = (x % 16) > 3 && (y % 16) > 5;
    if (!pane) return Color{0.3f, 0.3f, 0.34f};
    const float g = grain(x / 16, y / 16);
    if (g > 0.55f) return g > 0.8f ? Color{0.75f, 0.9f, 1, 0} : Color{1, 0.85f, 0.5f, 0};
    return Color{0.12f, 0.16f, 0.25f};
  });
  lib.add(tex::kGroundShadow, 32, 32, [](int x, int y) {
    // A rounded rectangle that fades out towards its rim.
    const float u = std::fabs((static_cast<float>(x) + 0.5f) / 16.0f - 1),
                v = std::fabs((static_cast<float>(y) + 0.5f) / 16.0f - 1);
    const float r = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
    const float a = std::clamp((1.0f - r) / 0.45f, 0.0f, 1.0f);
    return Color{0, 0, 0, a * a * (3 - 2 * a)};
  });
  lib.add(tex::kCoin, 64, 64, [](int x, int y) {
    // A gold disc with a deeper rim and a pale cross, antialiased like the buttons.
    constexpr float kTexel = 2.0f / 64;
    const float u = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, v = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
    const float r = length(u, v);
    const Color gold{1, 0.8f, 0.15f}, deep{0.8f, 0.55f, 0.05f};
    Color c = mix(gold, deep, r * 0.5f);
    const float cross = std::max(std::min(std::fabs(u), std::fabs(v)) - 0.16f, r - 0.55f);
    c = mix(c, Color{1, 0.95f, 0.6f}, coverage(cross, kTexel));
    c = mix(c, deep, coverage(0.82f - r, kTexel));
    c.a = std::clamp(0.5f - (r - 0.985f) / (3 * kTexel), 0.0f, 1.0f);
    return c;
  });
  lib.add(tex::kMagnet, 32, 32, [](int x, int y) {
    bool tip = y < 8;
    return tip ? Color{0.9f, 0.9f, 0.95f} : (x < 16 ? Color{0.9f, 0.1f, 0.1f} : Color{0.1f, 0.2f, 0.9f});
  });
  lib.add(tex::kNitroCan, 32, 32, [](int x, int y) {
    bool stripe = y > 12 && y < 20;
    (void)x;
    return stripe ? Color{1, 1, 1} : Color{0.1f, 0.45f, 1};
  });
  lib.add(tex::kCarPaint, 16, 16, [](int x, int y) {
    // Light from above: the paint is brighter near the top edge.
    (void)x;
    float t = static_cast<float>(y) / 15.0f;
    return Color{0.75f + 0.25f * t, 0.75f + 0.25f * t, 0.75f + 0.25f * t};
  });
  lib.add(tex::kFlame, 16, 16, [](int x, int y) {
    float r = radial(x, y, 16);
    return r > 1 ? Color{0, 0, 0, 0} : mix(Color{1, 1, 0.8f, 1}, Color{0.2f, 0.4f, 1, 0.2f}, r);
  });

  const Color red{0.85f, 0.12f, 0.1f}, blue{0.1f, 0.4f, 0.95f}, grey{0.35f, 0.38f, 0.42f};
  roundButton(lib, tex::kBrake, tex::kBrakePressed, red, brakeGlyph);
  roundButton(lib, tex::kNitrous, tex::kNitrousPressed, blue, nitrousGlyph);
  roundButton(lib, tex::kPause, tex::kPausePressed, grey, pauseGlyph);
  const FaceShape panel = roundedPanelShape();
  panel.paint(lib, tex::kMenuButton, {0.95f, 0.45f, 0.05f}, {1, 0.72f, 0.15f}, {1, 1, 1});
  panel.paint(lib, tex::kMenuButtonPressed, {0.6f, 0.3f, 0.05f}, {0.7f, 0.45f, 0.1f}, {0.8f, 0.8f, 0.8f});
  panel.paint(lib, tex::kPanel, {0.04f, 0.05f, 0.1f, 0.9f}, {0.1f, 0.12f, 0.2f, 0.9f}, {0.9f, 0.75f, 0.2f});
  // The screen prompts (consent, ad waits, daily bonus, reward) in the menu's colours.
  lib.add(tex::kPromptPanel, panelFace());
  lib.add(tex::kPromptButton, buttonFace({1, 0.6f, 0.1f, 1}));
  lib.add(tex::kVideoButton, buttonFace({0.85f, 0.3f, 0.55f, 1}));

  // The gauge fill: alpha falls from 1 on the left to 0 on the right, so the
  // cut-out threshold "_Cutoff" = 1 - fill shows exactly the left `fill` part.
  lib.add(tex::kGauge, 64, 8, [](int x, int) {
    float t = (static_cast<float>(x) + 0.5f) / 64.0f;
    Color c = mix(Color{0.2f, 0.9f, 1}, Color{1, 0.3f, 0.9f}, t);
    c.a = 1.0f - t;
    return c;
  });
  lib.add(tex::kTiltPhone, 64, 64, [](int x, int y) {
    // A phone upright: a dark rounded body around a lit screen, antialiased.
    constexpr float kTexel = 2.0f / 64;
    const float u = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, v = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
    const float body = boxDistance(u, v, 0, 0, 0.5f, 0.84f) - 0.08f;
    const float screen = boxDistance(u, v, 0, 0.02f, 0.45f, 0.64f);
    Color c = mix(Color{0.1f, 0.1f, 0.1f}, mix(Color{0.2f, 0.55f, 0.95f}, Color{0.45f, 0.8f, 1}, v * 0.5f + 0.5f),
                  coverage(screen, kTexel));
    c.a = std::clamp(0.5f - body / (3 * kTexel), 0.0f, 1.0f);
    return c;
  });
}

}  // namespace content
