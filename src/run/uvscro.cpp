// The offsets always advance; they are written only while the renderer is enabled.
#include "run/uvscro.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

void uvscro::lateUpdate() {
  const float dt = qv::engine().time().deltaTime;
  uvOffset = uvOffset + uvAnimationRate * dt;
  uvOffset2 = uvOffset2 + uvAnimationRate2 * dt;
  auto* r = gameObject().getComponent<qv::Renderer>();
  if (!r || !r->enabled() || materialIndex < 0) return;
  if (auto* m = r->materialAt(static_cast<std::size_t>(materialIndex))) {
    m->setTextureOffset(textureName, uvOffset);
    m->setTextureOffset(textureName2, uvOffset2);
  }
}
