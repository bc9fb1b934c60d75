// Effects on the alternating pair of sources; the coin sound on the controller's own source.
#include "core/sound_controller.h"

#include "platform/core/engine.h"

void SoundController::start() {
  // The latest controller to start takes over the static reference that menus::playClick goes
  // through.
  Static = this;
  // Scenes 0 and 1 switch the background object off; from 2 on it is left as it was.
  if (qv::engine().activeScene().buildIndex < 2)
    if (auto* bg = BgSoundsObj.get()) bg->setActive(false);
}

void SoundController::swithAudioSources(const qv::ClipPtr& clip) {
  if (!clip || audioSources.size() < 2) return;
  auto* first = audioSources[0].get();
  auto* second = audioSources[1].get();
  // Only the first source is tested: while it plays, the second takes the clip, even over its own
  // sound.
  if (first && first->isPlaying()) {
    if (second) second->playOneShot(clip, 1.0f);
  } else if (first) {
    first->playOneShot(clip, 1.0f);
  }
}

void SoundController::playCoinHit() {
  if (!coinHitSound) return;
  if (auto* src = gameObject().getComponent<qv::AudioSource>()) src->playOneShot(coinHitSound, 1.0f);
}

void SoundController::remapRefs(const qv::CloneMap& m) {
  for (auto& s : audioSources) m(s);
  m(boostAudioControl);
  m(BgSoundsObj);
}
