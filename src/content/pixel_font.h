// A 5 x 7 capital-letter font for captions painted into code-drawn textures
// (the exit prompt's buttons show nothing but their texture).
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace content {

// Whether the pixel (x right, y up from the bottom row) of `text`, drawn with
// cells of `scale` pixels and centred in a w x h image, is ink. Letters the
// font lacks are blank.
bool pixelTextInk(std::string_view text, int scale, int w, int h, int x, int y);

}  // namespace content
