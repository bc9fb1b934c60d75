// The game's sound clips, synthesized in code (there are no audio files).
#pragma once

#include "platform/sound/audio_clip.h"

namespace content {

struct SoundClips {
  qv::ClipPtr click;
  qv::ClipPtr slide;
  qv::ClipPtr crash;
  qv::ClipPtr coin;
  qv::ClipPtr powerUp;
  qv::ClipPtr boostLoop;
  qv::ClipPtr engineLoop;
  qv::ClipPtr backgroundLoop;
};

// Made on first use and shared afterwards: clips are immutable, and a replayed
// run should not pay for synthesis on every scene load.
const SoundClips& soundClips();

}  // namespace content
