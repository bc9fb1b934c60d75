// The sound service: owns the output backend and keeps its clock on the
// engine's real time. AudioSource talks to the backend only through it.
#pragma once

#include <memory>

#include "platform/core/engine_system.h"
#include "platform/sound/audio_backend.h"

namespace qv {

class Engine;

// Installed on first use by AudioSource (engine.get<AudioSystem>()); headless
// it plays through a SilentAudioBackend, the desktop swaps in its mixer.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  [[nodiscard]] int order() const override { return -100; }
  void physicsStep(float) override { sync(); }
  void inputFrame() override { sync(); }

  // Voices of the old backend are forgotten (their sources read as silent).
  void setBackend(std::unique_ptr<AudioBackend> backend);
  [[nodiscard]] AudioBackend& backend() noexcept { return *backend_; }
  // The silent backend when that is the one in use, else null.
  [[nodiscard]] SilentAudioBackend* silent() noexcept { return silent_; }
  // Bumped on every backend change, so sources can drop stale voice ids.
  [[nodiscard]] unsigned generation() const noexcept { return generation_; }

  VoiceId start(const VoiceRequest& request);
  void stop(VoiceId id);
  [[nodiscard]] bool isPlaying(VoiceId id);
  void setVolume(VoiceId id, float volume);
  void setPitch(VoiceId id, float pitch);

 private:
  void sync();
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  SilentAudioBackend* silent_ = nullptr;
  unsigned generation_ = 1;
};

}  // namespace qv
