// The sound service: backend ownership and its real-time clock.
#include "platform/sound/audio_system.h"

#include "platform/core/engine.h"

namespace qv {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) { setBackend(std::make_unique<SilentAudioBackend>()); }

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  backend_ = std::move(backend);
  silent_ = dynamic_cast<SilentAudioBackend*>(backend_.get());
  ++generation_;
  sync();
}

// Real time, as a mixer hears it: pausing the game (time scale 0) does not
// hold sounds that are already playing.
void AudioSystem::sync() { backend_->advanceTo(engine_.time().unscaledTime); }

VoiceId AudioSystem::start(const VoiceRequest& request) {
  sync();
  return backend_->startVoice(request);
}

void AudioSystem::stop(VoiceId id) {
  if (id) backend_->stopVoice(id);
}

bool AudioSystem::isPlaying(VoiceId id) {
  if (!id) return false;
  sync();
  return backend_->isVoicePlaying(id);
}

void AudioSystem::setVolume(VoiceId id, float volume) {
  if (id) backend_->setVoiceVolume(id, volume);
}

void AudioSystem::setPitch(VoiceId id, float pitch) {
  if (id) backend_->setVoicePitch(id, pitch);
}

}  // namespace qv
