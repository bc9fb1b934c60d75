// The builders of the build's scenes, one per file.
#pragma once

namespace qv {
class Engine;
}

namespace content {

void buildStartupScene(qv::Engine& e);
void buildMainMenuPlaceholder(qv::Engine& e);
void buildHighwayScene(qv::Engine& e);
void buildCityScene(qv::Engine& e);

}  // namespace content
