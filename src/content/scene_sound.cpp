// The sound controller of a gameplay scene, its sources, and the background sound.
#include "content/content_kit.h"
#include "content/scene_parts.h"
#include "content/sounds.h"
#include "core/sound_controller.h"
#include "platform/sound/audio_source.h"
#include "run/engine_sound.h"

namespace content {

void makeSound(qv::Engine& e) {
  const SoundClips& clips = soundClips();
  qv::GameObject& bg = object(e, "BgSounds");
  auto& music = bg.addComponent<qv::AudioSource>();
  music.clip = clips.backgroundLoop;
  music.loop = true;
  music.volume = 0.5f;
  music.playOnAwake = true;

  qv::GameObject& root = object(e, "SoundController");
  // The controller's own first source plays the coin sound; the two children
  // are the alternating pair for every other effect, so a rain of coins never
  // holds up a click.
  root.addComponent<qv::AudioSource>();
  auto& controller = root.addComponent<SoundController>();
  controller.Slider = clips.slide;
  controller.clickSound = clips.click;
  controller.CarCrashSound = clips.crash;
  controller.coinHitSound = clips.coin;
  controller.pickUpSound = clips.powerUp;
  for (const char* name : {"sfxA", "sfxB"}) {
    qv::GameObject& s = part(e, name, root);
    controller.audioSources.emplace_back(&s.addComponent<qv::AudioSource>());
  }
  qv::GameObject& boostObj = part(e, "boostSound", root);
  auto& boost = boostObj.addComponent<qv::AudioSource>();
  boost.clip = clips.boostLoop;
  boost.loop = true;
  boost.playOnAwake = true;  // starts each time the vehicle enables it for nitrous
  boost.setEnabled(false);
  controller.boostAudioControl = &boost;
  controller.BgSoundsObj = &bg;

  // Its own object: the controller's first source is the coin's.
  qv::GameObject& engineObj = object(e, "EngineSound");
  auto& engine = engineObj.addComponent<qv::AudioSource>();
  engine.clip = clips.engineLoop;
  engine.loop = true;
  engineObj.addComponent<EngineSound>().source = &engine;
}

}  // namespace content
