// The main menu's rewarded-video offer: its button and the congratulation prompt.
#pragma once

namespace qv {
class Engine;
}

namespace content {

void addRewardOffer(qv::Engine& e);

}  // namespace content
