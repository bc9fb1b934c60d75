// The scene pass of the OpenGL front end: every camera in depth order draws
// the renderers, 3D texts and particle effects of its culling layers.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "desktop/gl_resources.h"
#include "platform/render/render_backend.h"

namespace qv {

class Camera;
class Renderer;
class TextMesh;
class ParticleSystem;
class TextureLibrary;

class GlRenderer final : public RenderBackend {
 public:
  GlRenderer(GlResources& resources, const GlFrame& frame) : res_(resources), frame_(frame) {}

  void render(Engine& engine) override;

  // Figures of the last frame, for the benchmark and the window title.
  [[nodiscard]] std::size_t drawCallsLastFrame() const noexcept { return drawCalls_; }
  [[nodiscard]] std::size_t trianglesLastFrame() const noexcept { return triangles_; }
  // Wall seconds the pass took on this thread in the last frame.
  [[nodiscard]] double secondsLastFrame() const noexcept { return seconds_; }

 private:
  struct BatchKey {
    bool mirrored = false;  // a negative scale turns the faces inside out
    MeshShape shape = MeshShape::Box;
    GLuint texture = 0;
    float cutoff = -1;
    bool glow = false;  // the texture's clear texels are lights
    auto operator<=>(const BatchKey&) const = default;
  };
  using Batches = std::map<BatchKey, std::vector<Instance>>;
  // One draw of the opaque pass: instances of one kind, in the pass's order.
  struct Segment {
    BatchKey key;
    std::vector<Instance> instances;
  };
  struct ByDistance {
    float distance = 0;
    std::size_t index = 0;  // ties keep the world's order, so frames never flicker
    Renderer* renderer = nullptr;
  };
  void drawCamera(Camera& camera, const std::vector<Renderer*>& renderers, const std::vector<TextMesh*>& texts,
                  const std::vector<ParticleSystem*>& particles, TextureLibrary& library);
  // Adds a renderer's parts, placed in the world, to the batches that
  // `batchFor(key)` gives for their kinds.
  template <class BatchFor>
  void appendRenderer(const Renderer& r, TextureLibrary& library, BatchFor&& batchFor);
  // The opaque draw a part of this kind joins, for a renderer whose parts
  // began at segment `from`.
  std::vector<Instance>& opaqueBatch(const BatchKey& key, std::size_t from, bool large);
  void drawBatch(const BatchKey& key, std::vector<Instance>& instances);
  void drawBatches(Batches& batches);
  void drawSky(const Camera& camera);
  void drawHalos(const Mat4& viewProjection);
  void drawTexts(const Camera& camera, const std::vector<TextMesh*>& texts, const Mat4& viewProjection);
  void drawParticles(const Camera& camera, const std::vector<ParticleSystem*>& particles, const Mat4& viewProjection);
  void drawGlow(const Mat4& viewProjection);

  GlResources& res_;
  double seconds_ = 0;
  const GlFrame& frame_;
  // A renderer is large on screen when its bounds' half size exceeds this
  // share of the distance to their nearest point (1: about 90 degrees across).
  static constexpr float kLargeOnScreen = 1.0f;
  // This camera's opaque draws (the first segmentCount_; the rest keep their
  // storage for later frames), and each kind's latest one, counted from 1.
  std::vector<Segment> segments_;
  std::size_t segmentCount_ = 0;
  std::map<BatchKey, std::size_t> openSegment_;
  Batches scratch_;
  std::vector<ByDistance> opaque_;
  std::vector<ByDistance> transparent_;
  std::vector<FlatVertex> flat_;
  struct Halo {
    Vec3 position;
    float radius = 0;
    Color color;
  };
  // Lights met while batching this camera's renderers; none for flat views.
  std::vector<Halo> halos_;
  const Camera* haloCamera_ = nullptr;
  std::size_t drawCalls_ = 0;
  std::size_t triangles_ = 0;
};

}  // namespace qv
