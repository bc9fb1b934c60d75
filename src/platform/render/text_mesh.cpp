// 3D text measurements for layout by the desktop renderer.
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace qv {

int TextMesh::lineCount() const { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

int TextMesh::longestLine() const {
  int best = 0, cur = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      best = std::max(best, cur);
      cur = 0;
    } else if ((ch & 0xC0) != 0x80) {  // count code points, not continuation bytes
      ++cur;
    }
  }
  return std::max(best, cur);
}

void TextMesh::onEnable() {
  if (registered_.claim()) gameObject().engine().get<RenderWorld>().add(*this);
}

}  // namespace qv
