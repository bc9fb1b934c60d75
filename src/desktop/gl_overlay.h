// The screen-space pass, drawn over every camera after the immediate GUI has
// run: the widget trees, the GUI's draw commands, and the desktop's own
// leaderboard table when the host activity asked for it, and last of all what
// lies over the game (the test ads).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/gl_resources.h"
#include "desktop/overlay_view.h"
#include "platform/core/engine_system.h"

namespace qv {

class Engine;
class TextureLibrary;
struct TextureFace;

class GlOverlay final : public EngineSystem {
 public:
  GlOverlay(Engine& engine, GlResources& resources, const GlFrame& frame)
      : engine_(engine), res_(resources), frame_(frame) {}

  // After GuiSystem's pass, so this frame's GUI commands are drawn in it (and
  // are in a screenshot taken at its end).
  [[nodiscard]] int order() const override { return 1000; }
  void guiPass() override;

  // The leaderboard table: best scores by board, shown until hidden.
  void showLeaderboards(std::vector<std::pair<std::string, int>> rows);
  void hideLeaderboards() { leaderboardShown_ = false; }
  [[nodiscard]] bool leaderboardsShown() const noexcept { return leaderboardShown_; }
  // What lies over the game; may return null.
  std::function<OverlayView*()> overlayView;
  // Wall seconds the pass took on this thread in the last frame.
  [[nodiscard]] double secondsLastFrame() const noexcept { return seconds_; }

 private:
  void drawWidgets(TextureLibrary& library);
  void drawGui(TextureLibrary& library);
  void drawLeaderboards();
  void drawPieces(const std::vector<OverlayPiece>& pieces);
  // A rectangle in screen pixels (origin top left) with a texture's corner uvs.
  void rect(std::vector<FlatVertex>& out, float x, float y, float w, float h, Color c, Vec2 uv0 = {0, 0},
            Vec2 uv1 = {1, 1});
  void text(std::string_view s, float x, float y, float w, float h, float size, Color c, LineAlign align);
  // A face drawn at the size of `r` (see TextureFace), every colour times `tint`.
  void face(const TextureFace& f, const Rect& r, Color tint);
  // A filled rectangle with round corners and a one-pixel soft edge, its colour
  // running from `top` at y = gradientTop to `bottom` gradientHeight below.
  void roundedRect(const Rect& r, float radius, Color top, Color bottom, float gradientTop, float gradientHeight);
  void flush(GLuint texture, FlatMode mode);

  Engine& engine_;
  GlResources& res_;
  double seconds_ = 0;
  const GlFrame& frame_;
  Mat4 projection_;
  std::vector<FlatVertex> verts_;
  struct RingPoint {
    float x, y, nx, ny;
  };
  std::vector<RingPoint> ring_;  // kept between faces, so drawing one allocates nothing
  bool leaderboardShown_ = false;
  std::vector<std::pair<std::string, int>> rows_;
};

}  // namespace qv
