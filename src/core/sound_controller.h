// The game's short sound effects, and the background and boost sounds of a scene.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/sound/audio_clip.h"
#include "platform/sound/audio_source.h"

class SoundController : public qv::Behaviour<SoundController> {
 public:
  static inline qv::Ref<SoundController> Static;

  qv::ClipPtr Slider;
  qv::ClipPtr clickSound;
  qv::ClipPtr CarCrashSound;
  qv::ClipPtr coinHitSound;
  qv::ClipPtr pickUpSound;
  std::vector<qv::Ref<qv::AudioSource>> audioSources;  // the alternating pair
  qv::Ref<qv::AudioSource> boostAudioControl;
  qv::Ref<qv::GameObject> BgSoundsObj;

  static void declareOps(qv::OpBuilder<SoundController>& b) {
    b.add("PlayClickSound", &SoundController::PlayClickSound)
        .add("PlaySlider", &SoundController::PlaySlider)
        .add("PlayCarCrashSound", &SoundController::PlayCarCrashSound)
        .add("PlayPowerPickUp", &SoundController::PlayPowerPickUp)
        .add("playCoinHit", &SoundController::playCoinHit);
  }
  void PlayClickSound() { swithAudioSources(clickSound); }
  void PlaySlider() { swithAudioSources(Slider); }
  void PlayCarCrashSound() { swithAudioSources(CarCrashSound); }
  void PlayPowerPickUp() { swithAudioSources(pickUpSound); }
  void playCoinHit();

  void start() override;
  void remapRefs(const qv::CloneMap& m) override;

 private:
  // Prefers the idle first source; a one-shot never stops what a source plays.
  void swithAudioSources(const qv::ClipPtr& clip);
  static inline qv::ProcessReset reset_{[] { Static.reset(); }};
};
