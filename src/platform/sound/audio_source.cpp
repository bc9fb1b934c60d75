// Sound source component: its voices live in the audio backend.
#include "platform/sound/audio_source.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/sound/audio_system.h"

namespace qv {

// Starts sounds through the engine's AudioSystem and keeps their voice ids so that they can be
// stopped or queried later. Clip and one-shots share startVoice; play also remembers its id in
// main_. Ids belong to one backend generation, which prune and stopAll compare before they use the
// list.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), loop(o.loop), volume(o.volume), pitch(o.pitch), playOnAwake(o.playOnAwake) {}

AudioSystem* AudioSource::system() const {
  GameObject& g = gameObject();
  return &g.engine().get<AudioSystem>();
}

// Slot in the high half, generation in the low: slot 3, generation 2 gives 0x300000002.
std::uint64_t AudioSource::sourceId() const {
  auto id = handleId();
  return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

VoiceId AudioSource::startVoice(const ClipPtr& c, bool looping, bool oneShot, float vol) {
  if (!c || !isActiveAndEnabled()) return 0;
  AudioSystem* s = system();
  // Must run before generation_ is updated below, or ids from a replaced backend would pass as
  // current.
  prune();
  VoiceRequest r;
  r.sourceId = sourceId();
  r.sourceName = gameObject().name();
  r.clip = c;
  r.loop = looping;
  r.oneShot = oneShot;
  r.volume = vol;
  // Pitch applies to loops only; one-shots and a clip played once run at rate 1.
  r.pitch = looping ? pitch : 1;
  r.frame = gameObject().engine().frame();
  VoiceId v = s->start(r);
  generation_ = s->generation();
  // Room for several at once from the first, so that a busy source does not
  // grow its list in the middle of play.
  if (v && voices_.capacity() == 0) voices_.reserve(32);
  if (v) voices_.push_back(v);
  return v;
}

void AudioSource::play() {
  prune();
  if (main_) {
    system()->stop(main_);
    std::erase(voices_, main_);
    main_ = 0;
  }
  main_ = startVoice(clip, loop, false, volume);
}

void AudioSource::playOneShot(const ClipPtr& oneShot, float volumeScale) {
  startVoice(oneShot, false, true, volume * volumeScale);
}

void AudioSource::stop() { stopAll(); }

void AudioSource::stopAll() {
  if (voices_.empty()) return;
  AudioSystem* s = system();
  // After a backend change the old ids mean nothing to the new one, so they are only forgotten.
  if (s->generation() == generation_)
    for (VoiceId v : voices_) s->stop(v);
  voices_.clear();
  main_ = 0;
}

void AudioSource::prune() const {
  if (voices_.empty()) {
    main_ = 0;
    return;
  }
  AudioSystem* s = system();
  if (s->generation() != generation_) {
    voices_.clear();
    main_ = 0;
    return;
  }
  std::erase_if(voices_, [s](VoiceId v) { return !s->isPlaying(v); });
  // Once the clip's voice has ended, main_ drops to 0 even while one-shots continue.
  if (main_ && std::find(voices_.begin(), voices_.end(), main_) == voices_.end()) main_ = 0;
}

bool AudioSource::isPlaying() const {
  if (!isActiveAndEnabled()) return false;
  prune();
  return !voices_.empty();
}

// One-shots keep the volume they started with.
void AudioSource::setVolume(float v) {
  volume = v;
  if (main_) system()->setVolume(main_, v);
}

void AudioSource::setPitch(float p) {
  pitch = p;
  if (main_ && loop) system()->setPitch(main_, p);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stopAll(); }

void AudioSource::onDestroy() { stopAll(); }

}  // namespace qv
