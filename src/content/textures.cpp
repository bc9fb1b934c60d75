// Every image of the game, drawn in code: road surfaces, coins, pick-ups and the
// in-run buttons in their normal and pressed looks.
#include <algorithm>
#include <cmath>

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

// A round button face: a disc of `face` with a rim; `glyph` paints the symbol
// (coordinates -1..1 from the centre) and returns true where it covers.
template <class Glyph>
void roundButton(qv::TextureLibrary& lib, const char* name, Color face, Glyph glyph) {
  constexpr int kSize = 64;
  lib.add(name, kSize, kSize, [&](int x, int y) {
    float r = radial(x, y, kSize);
    if (r > 1.0f) return Color{0, 0, 0, 0};
    float u = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, v = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
    if (r > 0.88f) return Color{1, 1, 1, 1};
    if (glyph(u, v)) return Color{1, 1, 1, 1};
    return mix(face, darker(face, 0.6f), r);
  });
}

bool brakeGlyph(float u, float v) { return std::fabs(v) < 0.14f && std::fabs(u) < 0.55f; }
bool nitrousGlyph(float u, float v) {
  // An upward arrow: a triangle over a shaft.
  if (v > 0.0f && v < 0.6f && std::fabs(u) < (0.6f - v) * 0.9f) return true;
  return v <= 0.0f && v > -0.55f && std::fabs(u) < 0.16f;
}
bool pauseGlyph(float u, float v) { return std::fabs(v) < 0.45f && std::fabs(u) > 0.12f && std::fabs(u) < 0.34f; }

void roundedPanel(qv::TextureLibrary& lib, const char* name, Color top, Color bottom, Color rim) {
  constexpr int kW = 128, kH = 48;
  lib.add(name, kW, kH, [&](int x, int y) {
    // Rounded corners of radius 12 pixels.
    float cx = std::clamp(static_cast<float>(x), 12.0f, kW - 13.0f),
          cy = std::clamp(static_cast<float>(y), 12.0f, kH - 13.0f);
    float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
    if (d > 12.0f) return Color{0, 0, 0, 0};
    if (d > 9.5f || x < 3 || y < 3 || x > kW - 4 || y > kH - 4) return rim;
    return mix(bottom, top, static_cast<float>(y) / kH);
  });
}

}  // namespace

namespace tex {
std::vector<std::string> all() {
  return {kAsphalt,    kCityStreet,        kGrass, kWater,        kNeon,      kWindows,        kCoin,  kMagnet,
          kNitroCan,   kCarPaint,          kBrake, kBrakePressed, kNitrous,   kNitrousPressed, kPause, kPausePressed,
          kMenuButton, kMenuButtonPressed, kGauge, kPanel,        kTiltPhone, kFlame, kGroundShadow, kPromptPanel, kPromptButton, kVideoButton};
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
  lib.add(tex::kWindows, 32, 32, [](int x, int y) {
    bool pane = (x % 8) > 1 && (y % 8) > 2;
    if (!pane) return Color{0.3f, 0.3f, 0.34f};
    const float g = grain(x / 8, y / 8);
    if (g > 0.55f) return g > 0.8f ? Color{0.75f, 0.9f, 1, 0} : Color{1, 0.85f, 0.5f, 0};
    return Color{0.12f, 0.16f, 0.25f};
  });
  lib.add(tex::kGroundShadow, 32, 32, [](int x, int y) {
    // A rounded rectangle that fades out towards its rim.
    const float u = std::fabs((static_cast<float>(x) + 0.5f) / 16.0f - 1), v = std::fabs((static_cast<float>(y) + 0.5f) / 16.0f - 1);
    const float r = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
    const float a = std::clamp((1.0f - r) / 0.45f, 0.0f, 1.0f);
    return Color{0, 0, 0, a * a * (3 - 2 * a)};
  });
  lib.add(tex::kCoin, 32, 32, [](int x, int y) {
    float r = radial(x, y, 32);
    if (r > 1.0f) return Color{0, 0, 0, 0};
    Color gold{1, 0.8f, 0.15f}, deep{0.8f, 0.55f, 0.05f};
    if (r > 0.82f) return deep;
    bool star = std::fabs(static_cast<float>(x) - 15.5f) < 2.5f || std::fabs(static_cast<float>(y) - 15.5f) < 2.5f;
    return star && r < 0.55f ? Color{1, 0.95f, 0.6f} : mix(gold, deep, r * 0.5f);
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
  roundButton(lib, tex::kBrake, red, brakeGlyph);
  roundButton(lib, tex::kBrakePressed, darker(red, 0.55f), brakeGlyph);
  roundButton(lib, tex::kNitrous, blue, nitrousGlyph);
  roundButton(lib, tex::kNitrousPressed, darker(blue, 0.55f), nitrousGlyph);
  roundButton(lib, tex::kPause, grey, pauseGlyph);
  roundButton(lib, tex::kPausePressed, darker(grey, 0.55f), pauseGlyph);
  roundedPanel(lib, tex::kMenuButton, {1, 0.72f, 0.15f}, {0.95f, 0.45f, 0.05f}, {1, 1, 1});
  roundedPanel(lib, tex::kMenuButtonPressed, {0.7f, 0.45f, 0.1f}, {0.6f, 0.3f, 0.05f}, {0.8f, 0.8f, 0.8f});
  roundedPanel(lib, tex::kPanel, {0.1f, 0.12f, 0.2f, 0.9f}, {0.04f, 0.05f, 0.1f, 0.9f}, {0.9f, 0.75f, 0.2f});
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
  lib.add(tex::kTiltPhone, 32, 32, [](int x, int y) {
    bool body = x > 6 && x < 25 && y > 2 && y < 29;
    bool screen = x > 8 && x < 23 && y > 6 && y < 26;
    if (!body) return Color{0, 0, 0, 0};
    return screen ? Color{0.3f, 0.7f, 1} : Color{0.1f, 0.1f, 0.1f};
  });
}

}  // namespace content
