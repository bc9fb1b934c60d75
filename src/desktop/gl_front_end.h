// What the window game and the browser game set up alike around an engine
// drawn with the shared OpenGL passes: the presentation systems, the scene
// renderer and the overlay, the screenshot writer, test-mode Vantor Ads drawn
// on the picture, the host stand-in's leaderboards, the picture's layout and
// the first scene. Only GL and the engine, so the browser build shares it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "desktop/png_file.h"

namespace qv {

class Engine;
class GlRenderer;
class GlOverlay;
class GlResources;
class DesktopHostActivity;
struct GlFrame;

struct GlPasses {
  GlRenderer* renderer = nullptr;
  GlOverlay* overlay = nullptr;
};

// Puts the GL passes in the engine (which owns them) and everything around
// them the front ends share; `frame` and `resources` outlive the engine. The
// seed draws the test ads' load times.
GlPasses installGlFrontEnd(Engine& engine, GlResources& resources, GlFrame& frame, std::uint64_t seed);

// Places the picture (pictureWidth : pictureHeight, with bars) in a drawable
// of drawableWidth x drawableHeight, and lays the game out against the picture.
void layoutPicture(Engine& engine, GlFrame& frame, int drawableWidth, int drawableHeight, int pictureWidth,
                   int pictureHeight);

// The picture as it stands in the back buffer (rows bottom up); only
// meaningful between the drawing and the swap.
[[nodiscard]] Picture readBackPicture(const GlFrame& frame);

// The host activity's stand-in with its file in `dataDir`, its leaderboards
// shown on the overlay.
std::shared_ptr<DesktopHostActivity> installHostWithLeaderboards(Engine& engine, GlOverlay& overlay,
                                                                 const std::filesystem::path& dataDir);

// Starts the scene named (else build index 0); false with `error` set when
// there is none such or it cannot start.
bool startFirstScene(Engine& engine, const std::optional<std::string>& scene, std::string& error);

}  // namespace qv
