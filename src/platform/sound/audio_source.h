// A sound source on a scene object: one clip played or looped, plus any number
// of overlapping one-shots.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/sound/audio_backend.h"

namespace qv {

class AudioSystem;

// A disabled source (its flag off or its object inactive) plays nothing, and
// disabling stops everything it plays. With playOnAwake set, the clip starts
// each time the source becomes enabled (looping if `loop`).
class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioSource() = default;
  // A copy shares the settings, not the sounds playing on the original.
  AudioSource(const AudioSource& o);

  ClipPtr clip;
  bool loop = false;
  float volume = 1;  // taken when a sound starts; setVolume also changes the playing clip
  float pitch = 1;   // playback rate of the looping clip; setPitch changes it while it plays
  bool playOnAwake = false;

  // Restarts the source's clip (stops the previous play(), not the one-shots).
  void play();
  // Stops the clip and every one-shot.
  void stop();
  // Plays a clip once over whatever is playing; a null clip plays nothing.
  void playOneShot(const ClipPtr& oneShot, float volumeScale = 1);
  // True while any sound plays on this source.
  [[nodiscard]] bool isPlaying() const;
  void setVolume(float v);
  void setPitch(float p);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  [[nodiscard]] std::string_view typeName() const override { return "AudioSource"; }

 private:
  [[nodiscard]] AudioSystem* system() const;
  [[nodiscard]] std::uint64_t sourceId() const;
  VoiceId startVoice(const ClipPtr& c, bool looping, bool oneShot, float vol);
  void stopAll();
  void prune() const;

  mutable VoiceId main_ = 0;  // the voice of play(), 0 when none
  mutable std::vector<VoiceId> voices_;  // every voice started here (main included) still thought alive
  unsigned generation_ = 0;              // AudioSystem generation the ids belong to
};

}  // namespace qv
