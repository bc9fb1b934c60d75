// Widgets and GUI commands are drawn in their own order, one texture at a
// time, since later ones must cover earlier ones.
#include "desktop/gl_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/texture_library.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/label.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/sprite.h"
#include "platform/widgets/widget_system.h"

namespace qv {

namespace {

// Draws the flat layer over the finished picture, in pixels with the origin at the top left. A
// pass sets the GL state and projection, then paints widgets, GUI commands, the leaderboard table
// and the overlay pieces in that order; with no depth test, whatever is drawn later covers what
// came before. The shape helpers only append triangles to the shared vertex list, and a flush
// draws that list with one texture and empties it. Text and faces flush for themselves, so plain
// rectangles must be flushed before either is called, or they would be drawn with the wrong
// texture.
Color clamped(Color c) { return {clampf(c.r, 0, 1), clampf(c.g, 0, 1), clampf(c.b, 0, 1), clampf(c.a, 0, 1)}; }
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

LineAlign lineAlign(TextAlign a) {
  return a == TextAlign::Center ? LineAlign::Center : a == TextAlign::Right ? LineAlign::Right : LineAlign::Left;
}

// Pixels with the origin at the top left, y down, to clip space.
Mat4 pixelsToClip(float w, float h) {
  Mat4 m = Mat4::identity();
  // For an 800 by 600 picture, x = 0 lands on -1 and x = 800 on 2 - 1 = 1; y = 0 lands on 1 and y
  // = 600 on -1. The negative y scale does the flip, and neither size may be zero.
  m.at(0, 0) = 2 / w;
  m.at(1, 1) = -2 / h;
  m.at(0, 3) = -1;
  m.at(1, 3) = 1;
  return m;
}

}  // namespace

// Replaces the rows of an earlier call; they are drawn in the order given, without sorting.
void GlOverlay::showLeaderboards(std::vector<std::pair<std::string, int>> rows) {
  rows_ = std::move(rows);
  leaderboardShown_ = true;
}

void GlOverlay::guiPass() {
  const PassTimer timer(seconds_);
  // Worked out anew in each pass, so a change in the frame's size is picked up.
  projection_ = pixelsToClip(static_cast<float>(frame_.box.width), static_cast<float>(frame_.box.height));
  glEnable(GL_SCISSOR_TEST);
  frame_.apply();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  TextureLibrary& library = engine_.get<TextureLibrary>();
  // Both systems are optional: the layer of one that is not there is skipped.
  if (engine_.find<WidgetSystem>()) drawWidgets(library);
  if (engine_.find<GuiSystem>()) drawGui(library);
  if (leaderboardShown_) drawLeaderboards();
  // The callback may be unset as well as return null, and calling an empty std::function throws,
  // hence the two tests.
  if (OverlayView* v = overlayView ? overlayView() : nullptr) drawPieces(v->overlayPieces());
  // The depth mask also governs glClear: left off, it would stop the next frame's camera from
  // clearing its depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Only appends, so several rectangles can share one draw; the caller flushes. uv0 belongs to the
// bottom left corner on screen, uv1 to the top right.
void GlOverlay::rect(std::vector<FlatVertex>& out, float x, float y, float w, float h, Color c, Vec2 uv0, Vec2 uv1) {
  // Texture rows run bottom up, screen rows top down: the top edge takes v1.
  pushQuad(out, {Vec3{x, y + h, 0}, Vec3{x + w, y + h, 0}, Vec3{x + w, y, 0}, Vec3{x, y, 0}},
           {Vec2{uv0.x, uv0.y}, Vec2{uv1.x, uv0.y}, Vec2{uv1.x, uv1.y}, Vec2{uv0.x, uv1.y}}, c);
}

void GlOverlay::flush(GLuint texture, FlatMode mode) {
  res_.drawFlat(verts_, projection_, texture, mode);
  verts_.clear();
}

void GlOverlay::text(std::string_view s, float x, float y, float w, float h, float size, Color c, LineAlign align) {
  if (s.empty() || size <= 0) return;
  const TextLayout l = res_.font().layout(s, size, 1, align);
  if (l.quads.empty()) return;
  const float blockW = l.width(), blockH = l.height();
  // The layout aligns lines within their block; this places the block in the rectangle. With w =
  // 200 and a block 80 wide, it starts at x, x + 60 or x + 120. A centred block that is too wide
  // spills equally to both sides.
  const float left = align == LineAlign::Left     ? x
                     : align == LineAlign::Center ? x + (w - blockW) * 0.5f
                                                  : x + w - blockW;
  // Lines are centred vertically in the rectangle; layout y grows upwards.
  const float top = y + (h - blockH) * 0.5f;
  for (const GlyphQuad& q : l.quads) {
    // The block's origin is rounded to whole pixels, not each glyph, so the spacing between glyphs
    // stays as laid out.
    const float x0 = std::round(left) + q.x0, x1 = std::round(left) + q.x1;
    const float y0 = std::round(top) - q.y1, y1 = std::round(top) - q.y0;
    pushQuad(verts_, {Vec3{x0, y1, 0}, Vec3{x1, y1, 0}, Vec3{x1, y0, 0}, Vec3{x0, y0, 0}},
             {Vec2{q.u0, q.v0}, Vec2{q.u1, q.v0}, Vec2{q.u1, q.v1}, Vec2{q.u0, q.v1}}, c);
  }
  flush(res_.fontTexture(), FlatMode::Alpha);
}

void GlOverlay::roundedRect(const Rect& r, float radius, Color top, Color bottom, float gradientTop,
                            float gradientHeight) {
  if (r.width <= 0 || r.height <= 0) return;
  radius = std::clamp(radius, 0.5f, std::min(r.width, r.height) * 0.5f);
  // The gradient is measured from gradientTop, not from the rectangle, so shapes of different
  // sizes can share one. From 100 over a height of 40, y = 110 gives t = 0.25; beyond either end
  // the end colour holds, and a height of zero gives `top` throughout.
  auto colourAt = [&](float y, float alpha) {
    const float t = gradientHeight > 0 ? clampf((y - gradientTop) / gradientHeight, 0, 1) : 0;
    return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                 (top.a + (bottom.a - top.a) * t) * alpha};
  };
  auto vertex = [&](Vec2 p, float alpha) {
    const Color c = colourAt(p.y, alpha);
    verts_.push_back({p.x, p.y, 0, 0, 0, c.r, c.g, c.b, c.a});
  };
  // The outline runs round the four corner arcs, clockwise from the top right
  // (y grows downwards); each point keeps its outward normal for the soft edge.
  const int steps = std::clamp(static_cast<int>(radius / 2), 2, 12);
  // The order must match the quarter turns below, or the outline would cross itself.
  const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                           {r.x + r.width - radius, r.y + r.height - radius},
                           {r.x + radius, r.y + r.height - radius},
                           {r.x + radius, r.y + radius}};
  ring_.clear();
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= steps; ++i) {
      // Corner 0 runs from -90 degrees, which is straight up with y down, to 0, which is right.
      // Both ends of each arc are included, so joining one arc's last point to the next one's
      // first makes the straight side.
      const float a = (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(steps) - 1) * kPi / 2;
      const Vec2 n{std::cos(a), std::sin(a)};
      ring_.push_back({centres[c].x + n.x * radius, centres[c].y + n.y * radius, n.x, n.y});
    }
  const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  const std::size_t n = ring_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto& [ax, ay, anx, any] = ring_[i];
    const auto& [bx, by, bnx, bny] = ring_[(i + 1) % n];
    // Half a pixel in, solid; half a pixel out, clear: the edge is smooth without multisampling.
    const Vec2 ai{ax - anx * 0.5f, ay - any * 0.5f}, bi{bx - bnx * 0.5f, by - bny * 0.5f};
    const Vec2 ao{ax + anx * 0.5f, ay + any * 0.5f}, bo{bx + bnx * 0.5f, by + bny * 0.5f};
    // Three triangles per outline segment: a solid wedge from the centre, then two that fade from
    // alpha 1 to 0 across the edge.
    vertex(centre, 1);
    vertex(ai, 1);
    vertex(bi, 1);
    vertex(ai, 1);
    vertex(ao, 0);
    vertex(bo, 0);
    vertex(ai, 1);
    vertex(bo, 0);
    vertex(bi, 1);
  }
}

// The area is a fraction of `r`, while radius, rim and caption size are fractions of the resulting
// height, so a face keeps its proportions at any size.
void GlOverlay::face(const TextureFace& f, const Rect& r, Color tint) {
  const Rect box{r.x + r.width * f.area.x, r.y + r.height * f.area.y, r.width * f.area.width,
                 r.height * f.area.height};
  if (box.width <= 0 || box.height <= 0) return;
  const float rim = f.rim.a > 0 ? f.rimWidth * box.height : 0;
  const float radius = f.radius * box.height;
  if (rim > 0) roundedRect(box, radius, times(f.rim, tint), times(f.rim, tint), box.y, box.height);
  const Rect inner{box.x + rim, box.y + rim, box.width - 2 * rim, box.height - 2 * rim};
  // The gradient spans the whole box, not the inner part: with a rim of 2 in a height of 40, the
  // fill starts at t = 0.05.
  if (f.top.a > 0 || f.bottom.a > 0)
    roundedRect(inner, radius - rim, times(f.top, tint), times(f.bottom, tint), box.y, box.height);
  flush(0, FlatMode::Rgba);
  if (f.caption.empty()) return;
  // A caption wider than the face is made smaller rather than spilling over the rim.
  float size = f.captionSize * box.height;
  // The side margin is the rim or a quarter of the height, whichever is larger. An inner width of
  // 196 at height 40 leaves 176, so a caption 220 wide is scaled by 0.8. With no room left the
  // size becomes 0 and text() draws nothing.
  const float room = inner.width - 2 * std::max(rim, box.height * 0.25f);
  const float wide = res_.font().layout(f.caption, size).width();
  if (wide > room && wide > 0) size *= std::max(room, 0.0f) / wide;
  text(f.caption, inner.x, inner.y, inner.width, inner.height, size, times(f.ink, tint), LineAlign::Center);
}

void GlOverlay::drawWidgets(TextureLibrary& library) {
  WidgetSystem& widgets = engine_.get<WidgetSystem>();
  for (Widget* w : widgets.visibleWidgets()) {
    const Rect r = w->screenRect();
    const Color c = clamped(w->color);
    if (auto* s = dynamic_cast<Sprite*>(w)) {
      // A face is drawn as shapes only when the sprite is unfilled; a partly filled one needs the
      // image path below, which can cut it.
      if (const Texture* t = library.get(s->texture); t && t->face && s->fillMethod == FillMethod::None) {
        face(*t->face, r, c);
        continue;
      }
      const GLuint tex = res_.texture(library, s->texture);
      if (s->fillMethod == FillMethod::Radial) {
        // A clock-wise sweep from twelve o'clock, cut at the rectangle's edge.
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        // A full turn takes 48 triangles, a quarter turn 12.
        const int n = std::max(1, static_cast<int>(std::ceil(48 * s->fillAmount())));
        auto edge = [&](float t) {
          const float a = 2 * kPi * t;
          const float dx = std::sin(a), dy = -std::cos(a);
          // The ray is stretched until it meets the nearer pair of sides. In a 100 by 60 rectangle
          // at t = 0.125, the factors are about 70.7 and 42.4; the smaller gives the point 30
          // right and 30 up from the centre. The huge value stands for a side pair the ray runs
          // parallel to.
          const float k = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                                   std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
          return Vec2{cx + dx * k, cy + dy * k};
        };
        auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}; };
        for (int i = 0; i < n && s->fillAmount() > 0; ++i) {
          const Vec2 a = edge(s->fillAmount() * static_cast<float>(i) / static_cast<float>(n));
          const Vec2 b = edge(s->fillAmount() * static_cast<float>(i + 1) / static_cast<float>(n));
          const Vec2 pts[3] = {{cx, cy}, a, b};
          for (const Vec2& p : pts) {
            const Vec2 t = uv(p);
            verts_.push_back({p.x, p.y, 0, t.x, t.y, c.r, c.g, c.b, c.a});
          }
        }
      } else {
        // If only the lower half of a 40 high sprite is filled, f.y is 20 below r.y and v runs
        // from 0 to 0.5.
        const Rect f = s->filledRect();
        // The filled part shows the same part of the image, not a squeezed whole.
        const Vec2 uv0{r.width > 0 ? (f.x - r.x) / r.width : 0,
                       r.height > 0 ? 1 - (f.y + f.height - r.y) / r.height : 0};
        const Vec2 uv1{r.width > 0 ? (f.x + f.width - r.x) / r.width : 1,
                       r.height > 0 ? 1 - (f.y - r.y) / r.height : 1};
        rect(verts_, f.x, f.y, f.width, f.height, c, uv0, uv1);
      }
      flush(tex, FlatMode::Rgba);
    } else if (auto* l = dynamic_cast<Label*>(w)) {
      text(l->text, r.x, r.y, r.width, r.height, static_cast<float>(l->fontSize) * widgets.layoutScale(), c,
           lineAlign(l->align));
    } else if (auto* b = dynamic_cast<ScrollBar*>(w)) {
      // The track goes in before the handle: triangles within one draw blend in order, so the
      // handle covers it.
      rect(verts_, r.x, r.y, r.width, r.height, times(c, {0.25f, 0.25f, 0.25f, 0.6f}));
      const Rect h = b->handleRect();
      rect(verts_, h.x, h.y, h.width, h.height, c);
      flush(0, FlatMode::Rgba);
    }
  }
}

void GlOverlay::drawGui(TextureLibrary& library) {
  GuiSystem& gui = engine_.get<GuiSystem>();
  // The commands are in the pixels the GUI had when it ran: the same as the
  // picture's, except in a picture drawn apart at another size, which they are
  // stretched onto.
  const Mat4 picture = projection_;
  const Vec2 size = gui.screenSize();
  // With a GUI of 800 by 600 shown in a picture twice that size, x = 400 still lands in the
  // middle.
  projection_ = pixelsToClip(size.x, size.y);
  for (const GuiDrawCommand& cmd : gui.drawCommands()) {
    const Color tint = clamped(cmd.tint);
    const Rect& r = cmd.rect;
    if (cmd.kind == GuiDrawCommand::Kind::Label) {
      GuiSkinPtr skin = gui.loadSkin(cmd.skin);
      if (!skin) skin = gui.defaultSkin();
      const float size = static_cast<float>(skin ? skin->fontSize : 16);
      // Clamped after the product, so a tint of 2 can lift a text colour of 0.5 to 1; clamping the
      // tint first would lose that.
      const Color col = clamped(times(skin ? skin->textColor : Color::white(), cmd.tint));
      text(cmd.text, r.x, r.y, r.width, r.height, size, col, LineAlign::Center);
      continue;
    }
    // A held button darkens a little, as a pressed state.
    const Color c = cmd.pressed ? times(tint, {0.8f, 0.8f, 0.8f, 1}) : tint;
    if (const Texture* t = library.get(cmd.texture); t && t->face) {
      face(*t->face, r, c);
      continue;
    }
    const GLuint tex = res_.texture(library, cmd.texture);
    if (!tex) continue;  // a texture-only control with no texture draws nothing
    rect(verts_, r.x, r.y, r.width, r.height, c);
    flush(tex, FlatMode::Rgba);
  }
  // The table and the overlay pieces that follow are placed in the picture's own pixels.
  projection_ = picture;
}

// Each piece's fill and text are finished before the next piece, so a later piece also covers an
// earlier one's text.
void GlOverlay::drawPieces(const std::vector<OverlayPiece>& pieces) {
  for (const OverlayPiece& p : pieces) {
    if (p.fill.a > 0) {
      rect(verts_, p.rect.x, p.rect.y, p.rect.width, p.rect.height, clamped(p.fill));
      flush(0, FlatMode::Rgba);
    }
    text(p.text, p.rect.x, p.rect.y, p.rect.width, p.rect.height, p.textSize, clamped(p.textColor), LineAlign::Center);
  }
}

void GlOverlay::drawLeaderboards() {
  const float w = static_cast<float>(frame_.box.width), h = static_cast<float>(frame_.box.height);
  const float u = h / 480.0f;  // sizes follow the picture, so the table stays readable when scaled
  rect(verts_, 0, 0, w, h, {0, 0, 0, 0.6f});
  // At 1280 by 720, u is 1.5 and the panel is 780 wide, the smaller of 1024 and 780.
  const float pw = std::min(w * 0.8f, 520 * u), ph = h * 0.8f;
  const float px = (w - pw) * 0.5f, py = (h - ph) * 0.5f;
  rect(verts_, px, py, pw, ph, {0.08f, 0.11f, 0.2f, 1});  // opaque: the menu under it does not show through
  rect(verts_, px, py, pw, 56 * u, {0.95f, 0.65f, 0.1f, 1});
  flush(0, FlatMode::Rgba);
  text("Leaderboards", px, py, pw, 56 * u, 34 * u, {0.1f, 0.07f, 0.02f, 1}, LineAlign::Center);
  float y = py + 72 * u;
  const float row = 40 * u;
  if (rows_.empty()) {
    text("No scores yet: finish a run to post one.", px, y, pw, row, 22 * u, {1, 1, 1, 0.85f}, LineAlign::Center);
  }
  for (const auto& [board, score] : rows_) {
    // Keeps the bottom strip free for the closing hint. At a height of 480 rows start at 120 and
    // must end by 382, so six fit; as everything scales with the height, six is the limit at any
    // size, and further rows are left out.
    if (y + row > py + ph - 50 * u) break;
    text(board, px + 24 * u, y, pw * 0.6f, row, 24 * u, {1, 1, 1, 1}, LineAlign::Left);
    // The box ends 24 * u short of the panel's right edge, mirroring the board name's indent on
    // the left.
    text(std::to_string(score), px + pw * 0.6f, y, pw * 0.4f - 24 * u, row, 24 * u, {1, 0.85f, 0.3f, 1},
         LineAlign::Right);
    y += row;
  }
  text("Click or press Esc to close", px, py + ph - 44 * u, pw, 36 * u, 18 * u, {0.8f, 0.85f, 1, 0.8f},
       LineAlign::Center);
}

}  // namespace qv
