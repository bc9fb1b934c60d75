// The game's content: the build's scene list and what the scenes are made of.
#pragma once

namespace qv {
class Engine;
}

// Adds the build's scenes, in build order, to engine.scenes(). The desktop game
// and the headless runner call it once, on a fresh engine, before the first scene.
void registerContent(qv::Engine& engine);
