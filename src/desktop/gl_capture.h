// A picture of the frame drawn apart, off-screen, at a size of its own (the
// portrait screenshot), without touching the window. Only GL and the engine:
// the browser build draws its screenshots the same way.
#pragma once

#include "desktop/png_file.h"

namespace qv {

class Engine;
class GlRenderer;
class GlOverlay;
struct GlFrame;

// The pixels of a rectangle of the framebuffer bound for reading (rows bottom
// up), made opaque: the window has no alpha channel, whatever GL says.
[[nodiscard]] Picture readPixels(int x, int y, int width, int height);

// Runs the scene and overlay passes of the frame as it stands once more, into
// a framebuffer of width x height, while the screen and the widgets report that
// size, so cameras and widgets lay themselves out for it; the GUI's commands
// of the frame are stretched onto it, as the game's GUI code scales with the
// screen. Rows bottom up; an empty picture when GL cannot make the target.
[[nodiscard]] Picture drawPictureApart(Engine& engine, GlRenderer& renderer, GlOverlay& overlay, GlFrame& frame,
                                       int width, int height);

}  // namespace qv
