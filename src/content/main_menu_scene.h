// The "MainMenu" scene: the main menu and the panels reached from it.
#pragma once

namespace qv {
class Engine;
}

void buildMainMenuScene(qv::Engine& engine);
