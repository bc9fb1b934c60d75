// Texture sliding in scaled time: a paused game keeps its offset.
#include "run/scroll_uv.h"

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

void scrollUv::start() {
  if (!mat)
    if (auto* r = gameObject().getComponent<qv::Renderer>()) mat = r->materialPtr(0);
}

void scrollUv::lateUpdate() {
  uvOffset = uvOffset + uvAnimationRate * qv::engine().time().deltaTime;
  if (mat) mat->setTextureOffset(textureName, uvOffset);
}
