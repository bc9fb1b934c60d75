// Opaque parts are gathered near to far into one instanced draw per kind
// (primitive, texture, cut-out, glow, winding): Mesa's software rasteriser
// pays far more per draw call than per vertex, and a busy road has hundreds
// of small boxes.
#include "desktop/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_library.h"

namespace qv {

namespace {

float cutoffOf(const Material& m) {
  switch (m.blend) {
    case BlendMode::Opaque:
      return -1;
    case BlendMode::Cutout:
      return m.hasProperty(Material::kCutoff) ? m.getFloat(Material::kCutoff) : 0.5f;
    case BlendMode::Transparent:
      return 0.004f;
  }
  return -1;
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Mat4 objectMatrix(const GameObject& o) {
  const Transform& t = o.transform();
  return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

// From the eye to the nearest point of the box; 0 inside it.
float nearestDistance(const Bounds& b, Vec3 eye) {
  const Vec3 d = eye - b.center;
  const Vec3 out{std::max(std::abs(d.x) - b.extents.x, 0.0f), std::max(std::abs(d.y) - b.extents.y, 0.0f),
                 std::max(std::abs(d.z) - b.extents.z, 0.0f)};
  return out.length();
}

LineAlign lineAlign(TextAlignment a) {
  return a == TextAlignment::Center  ? LineAlign::Center
         : a == TextAlignment::Right ? LineAlign::Right
                                     : LineAlign::Left;
}

}  // namespace

void GlRenderer::render(Engine& engine) {
  const PassTimer timer(seconds_);
  res_.resetCounts();
  glEnable(GL_SCISSOR_TEST);
  frame_.apply();
  RenderWorld& world = engine.get<RenderWorld>();
  TextureLibrary& library = engine.get<TextureLibrary>();
  const std::vector<Camera*> cameras = world.cameras();
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    const std::vector<Renderer*> renderers = world.renderers();
    const std::vector<TextMesh*> texts = world.texts();
    const std::vector<ParticleSystem*> particles = world.particleSystems();
    for (Camera* c : cameras) drawCamera(*c, renderers, texts, particles, library);
  }
  drawCalls_ = res_.drawCalls();
  triangles_ = res_.triangles();
}

template <class BatchFor>
void GlRenderer::appendRenderer(const Renderer& r, TextureLibrary& library, BatchFor&& batchFor) {
  const Mat4 world = r.localToWorld();
  const auto& parts = r.mesh().parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const MeshPart& part = parts[i];
    // A model's parts take the renderer's material slots in order, as
    // sub-meshes do; parts past the last slot share the first.
    const Material& m = i < r.materialCount() ? *r.materialAt(i) : r.material();
    const Color c = times(m.color(), part.color);
    const Vec2 uvScale = m.getTextureScale(Material::kMainTex);
    const Vec2 uvOffset = m.mainTextureOffset();
    Instance inst;
    const Mat4 model = world * Mat4::trs(part.offset, part.rotation, part.size);
    std::copy(std::begin(model.m), std::end(model.m), inst.model);
    inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
    inst.uv[0] = uvScale.x, inst.uv[1] = uvScale.y, inst.uv[2] = uvOffset.x, inst.uv[3] = uvOffset.y;
    const float det = model.at(0, 0) * (model.at(1, 1) * model.at(2, 2) - model.at(1, 2) * model.at(2, 1)) -
                      model.at(0, 1) * (model.at(1, 0) * model.at(2, 2) - model.at(1, 2) * model.at(2, 0)) +
                      model.at(0, 2) * (model.at(1, 0) * model.at(2, 1) - model.at(1, 1) * model.at(2, 0));
    const bool mirrored = det < 0;
    const bool glows = m.getFloat(Material::kGlow) > 0;
    batchFor(BatchKey{mirrored, part.shape, res_.texture(library, m.mainTexture()), cutoffOf(m), glows})
        .push_back(inst);
    if (haloCamera_ && std::max({c.r, c.g, c.b}) > 1) {
      // A light glows around its face, a little larger than the lamp itself.
      const Vec3 centre = model.transformPoint({0, 0, 0});
      const float across = std::max({Vec3{model.at(0, 0), model.at(1, 0), model.at(2, 0)}.length(),
                                     Vec3{model.at(0, 1), model.at(1, 1), model.at(2, 1)}.length(),
                                     Vec3{model.at(0, 2), model.at(1, 2), model.at(2, 2)}.length()});
      const float k = 1 / std::max({c.r, c.g, c.b});
      // Lit shop windows and signs are lights too, but glow on their own.
      if (across < 4) halos_.push_back({centre, std::max(0.5f, across * 0.9f), Color{c.r * k, c.g * k, c.b * k, 1}});
    }
  }
}

void GlRenderer::drawBatch(const BatchKey& key, std::vector<Instance>& instances) {
  if (instances.empty()) return;
  // Quads are seen from both sides (a sign, a panel turned away); solids
  // only from outside, which halves the rasteriser's work.
  if (key.shape == MeshShape::Quad) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(key.mirrored ? GL_CW : GL_CCW);
  }
  res_.drawInstances(key.shape, instances, key.texture, key.cutoff, key.glow);
  instances.clear();
}

std::vector<Instance>& GlRenderer::opaqueBatch(const BatchKey& key, std::size_t from, bool large) {
  std::size_t& open = openSegment_[key];
  // A renderer joins the last draw of its kind, however far back in the order
  // that is, unless it is large on screen: what is drawn between might then
  // be hidden by it, so it starts a draw of its own in its place. The ground
  // under the road is the case: it shares its kind with the nearest cars'
  // bodies, and drawn with them it was shaded wherever the road then covered.
  if (open == 0 || (large && open < from)) {
    if (segmentCount_ == segments_.size()) segments_.emplace_back();
    segments_[segmentCount_].key = key;
    open = ++segmentCount_;
  }
  return segments_[open - 1].instances;
}

void GlRenderer::drawBatches(Batches& batches) {
  for (auto& [key, instances] : batches) drawBatch(key, instances);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::drawCamera(Camera& camera, const std::vector<Renderer*>& renderers,
                            const std::vector<TextMesh*>& texts, const std::vector<ParticleSystem*>& particles,
                            TextureLibrary& library) {
  const Color bg = camera.backgroundColor;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
    // The sky is drawn after the opaque surfaces, where they left the depth clear.
    case CameraClear::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  const Mat4 vp = camera.viewProjectionMatrix();
  const Vec3 eye = camera.gameObject().transform().position();
  const Vec3 forward = camera.gameObject().transform().forward();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const SkyLight& sky = camera.sky;
  LitCamera lit;
  lit.viewProjection = vp;
  lit.lightDir = sky.sunDirection.normalized();
  lit.sunColor = sky.sun;
  lit.skyAmbient = sky.skyAmbient;
  lit.groundAmbient = sky.groundAmbient;
  lit.eye = eye;
  lit.forward = forward;
  lit.orthographic = camera.orthographic;
  lit.fogColor = bg;
  // Distance fog belongs to the perspective views of the road; flat UI views
  // keep their colours.
  if (!camera.orthographic) lit.fogRange = {camera.farClipPlane * sky.fogStart, camera.farClipPlane};
  res_.setLitCamera(lit);

  transparent_.clear();
  opaque_.clear();
  halos_.clear();
  haloCamera_ = camera.orthographic || sky.glow <= 0 ? nullptr : &camera;
  for (Renderer* r : renderers) {
    // The engine's visibility pass of this frame has already culled against
    // every camera; what one camera of several does not see, GL clips.
    if (!r->isVisible() || !r->isActiveAndEnabled() || r->mesh().empty() || !camera.seesLayer(r->layer())) continue;
    const Bounds b = r->bounds();
    if (r->material().blend == BlendMode::Transparent) {
      // A clear renderer is there for its bounds alone.
      if (r->material().color().a <= 0) continue;
      // An orthographic view sorts by depth along its axis: a panel behind its
      // buttons is farther even where a button sits off to the side, nearer by
      // straight-line distance from the camera.
      const Vec3 c = b.center;
      transparent_.push_back({camera.orthographic ? dot(c - eye, forward) : distance(c, eye), 0, r});
      continue;
    }
    opaque_.push_back({nearestDistance(b, eye), opaque_.size(), r});
  }
  // Near to far, by the nearest point of each renderer's bounds (the road
  // before the ground it lies on, the street's façades before the towers
  // behind them): the rasteriser tests depth before shading, so what is drawn
  // later behind nearer surfaces costs almost nothing. Perspective views only:
  // flat views keep the world's order.
  if (!camera.orthographic)
    std::sort(opaque_.begin(), opaque_.end(), [](const ByDistance& a, const ByDistance& b) {
      return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
    });
  segmentCount_ = 0;
  for (auto& [key, open] : openSegment_) open = 0;
  const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
  for (const ByDistance& o : opaque_) {
    const std::size_t from = segmentCount_;
    const Vec3 e = o.renderer->bounds().extents;
    const bool large =
        !camera.orthographic && std::max({e.x, e.y, e.z}) > kLargeOnScreen * std::max(o.distance, nearPlane);
    appendRenderer(*o.renderer, library,
                   [&](const BatchKey& key) -> std::vector<Instance>& { return opaqueBatch(key, from, large); });
  }
  for (std::size_t i = 0; i < segmentCount_; ++i) drawBatch(segments_[i].key, segments_[i].instances);
  glDisable(GL_CULL_FACE);
  if (camera.clearFlags == CameraClear::Skybox) drawSky(camera);

  if (!transparent_.empty()) {
    // Far to near, so that nearer glass and shadows blend over what is behind.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const ByDistance& a, const ByDistance& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const ByDistance& t : transparent_) {
      appendRenderer(*t.renderer, library,
                     [&](const BatchKey& key) -> std::vector<Instance>& { return scratch_[key]; });
      drawBatches(scratch_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  drawTexts(camera, texts, vp);
  drawParticles(camera, particles, vp);
  drawHalos(vp);
}

void GlRenderer::drawSky(const Camera& camera) {
  // The horizon's height on screen: a point far ahead along the level ground.
  // Below it the clear colour stays (the ground covers it); above it the sky
  // runs from the horizon's colour, which is the fog's, up to the zenith.
  const Transform& t = camera.gameObject().transform();
  Vec3 ahead = t.forward();
  ahead.y = 0;
  float horizon = -1;
  if (ahead.length() > 1e-4f) {
    const Vec3 p = t.position() + ahead.normalized() * camera.farClipPlane;
    const Vec4 clip = camera.viewProjectionMatrix() * Vec4{p.x, p.y, p.z, 1};
    if (clip.w > 0) horizon = clampf(clip.y / clip.w, -1, 1);
  }
  const Color low = camera.backgroundColor, high = camera.sky.zenith;
  const float haze = std::min(1.0f, horizon + 0.25f * (1 - horizon));
  const Color mid{low.r + (high.r - low.r) * 0.45f, low.g + (high.g - low.g) * 0.45f, low.b + (high.b - low.b) * 0.45f,
                  1};
  flat_.clear();
  auto band = [&](float y0, float y1, Color c0, Color c1) {
    if (y1 <= y0) return;
    pushQuad(flat_, {Vec3{-1, y0, 0}, Vec3{1, y0, 0}, Vec3{1, y1, 0}, Vec3{-1, y1, 0}},
             {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, c0);
    // pushQuad colours all six corners alike; the top two take the upper colour.
    for (std::size_t i = flat_.size() - 6; i < flat_.size(); ++i)
      if (flat_[i].y == y1) flat_[i].r = c1.r, flat_[i].g = c1.g, flat_[i].b = c1.b;
  };
  band(horizon, haze, low, mid);
  band(haze, 1, mid, high);
  if (flat_.empty()) return;
  // On the far plane, behind everything: it fills only what the depth clear
  // left uncovered.
  for (FlatVertex& v : flat_) v.z = 1;
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  res_.drawFlat(flat_, Mat4::identity(), 0, FlatMode::Rgba);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawHalos(const Mat4& vp) {
  if (halos_.empty() || !haloCamera_) return;
  const Camera& camera = *haloCamera_;
  const Transform& ct = camera.gameObject().transform();
  const Vec3 right = ct.right(), up = ct.up(), eye = ct.position();
  const float fogFrom = camera.farClipPlane * camera.sky.fogStart, fogTo = camera.farClipPlane;
  flat_.clear();
  for (const Halo& h : halos_) {
    // Lights fade with the fog as the surfaces around them do.
    const float f = clampf((distance(h.position, eye) - fogFrom) / (fogTo - fogFrom), 0, 1);
    Color c = h.color;
    c.a = camera.sky.glow * (1 - f * f);
    if (c.a <= 0.01f) continue;
    // Drawn a little towards the eye, so the lamp's own body does not hide it.
    const Vec3 p = h.position + (eye - h.position).normalized() * h.radius * 0.6f;
    const Vec3 r = right * h.radius, u = up * h.radius;
    pushQuad(flat_, {p - r - u, p + r - u, p + r + u, p - r + u}, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, c);
  }
  drawGlow(vp);
}

// The collected round sprites, added to what is behind them: a glow or a flame
// brightens and needs no sorting.
void GlRenderer::drawGlow(const Mat4& vp) {
  if (flat_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthMask(GL_FALSE);
  res_.drawFlat(flat_, vp, 0, FlatMode::RoundSprite);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawTexts(const Camera& camera, const std::vector<TextMesh*>& texts, const Mat4& vp) {
  constexpr float kBake = 64;  // pixels per line the glyphs are laid out at
  flat_.clear();
  for (TextMesh* t : texts) {
    if (!t->isActiveAndEnabled() || t->text.empty() || !camera.seesLayer(t->gameObject().layer())) continue;
    const TextLayout l = res_.font().layout(t->text, kBake, t->lineSpacing, lineAlign(t->alignment));
    if (l.quads.empty()) continue;
    // World units per layout pixel: one line is characterSize * fontSize / 10.
    const float k = t->characterSize * static_cast<float>(t->fontSize) / 10.0f / kBake;
    const float w = l.width(), h = l.height();
    const int a = static_cast<int>(t->anchor);
    const float dx = (a % 3 == 0) ? 0 : (a % 3 == 1 ? -w * 0.5f : -w);
    const float dy = (a / 3 == 0) ? 0 : (a / 3 == 1 ? h * 0.5f : h);
    const Mat4 m = objectMatrix(t->gameObject());
    const Color c = t->color;
    for (const GlyphQuad& q : l.quads) {
      auto at = [&](float x, float y) { return m.transformPoint({(x + dx) * k, (y + dy) * k, 0}); };
      pushQuad(flat_, {at(q.x0, q.y0), at(q.x1, q.y0), at(q.x1, q.y1), at(q.x0, q.y1)},
               {Vec2{q.u0, q.v0}, Vec2{q.u1, q.v0}, Vec2{q.u1, q.v1}, Vec2{q.u0, q.v1}}, c);
    }
  }
  if (flat_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Captions sit on their button faces: pulled forward so they win the tie.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -4);
  res_.drawFlat(flat_, vp, res_.fontTexture(), FlatMode::Alpha);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawParticles(const Camera& camera, const std::vector<ParticleSystem*>& particles, const Mat4& vp) {
  flat_.clear();
  const Transform& ct = camera.gameObject().transform();
  const Vec3 right = ct.right(), up = ct.up(), eye = ct.position();
  for (ParticleSystem* ps : particles) {
    if (!ps->isActiveAndEnabled() || !camera.seesLayer(ps->gameObject().layer())) continue;
    for (const Particle& p : ps->particles()) {
      const float life = p.lifetime > 0 ? clampf(p.age / p.lifetime, 0, 1) : 1;
      Color c = p.color;
      c.a *= 1 - life;
      const float s = p.size * 0.5f * (1 - 0.4f * life);
      Vec3 r = right * s, u = up * s;
      if (ps->lengthScale > 0 && p.velocity.length() > 1e-3f) {
        // A streak: long along the velocity, `size` across it as seen.
        const Vec3 along = p.velocity * (ps->lengthScale * 0.5f);
        Vec3 across = cross(p.velocity, p.position - eye);
        if (across.length() > 1e-6f) across = across.normalized() * s;
        r = across;
        u = along;
      }
      pushQuad(flat_, {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
               {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, c);
    }
  }
  drawGlow(vp);
}

}  // namespace qv
