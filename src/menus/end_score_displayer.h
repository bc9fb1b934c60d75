// The end-of-run panel: banks the coins, counts up coins and distance, slides in the buttons.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

class EndScoreDisplayer : public qv::Behaviour<EndScoreDisplayer> {
 public:
  // Raised as the buttons slide in; nothing subscribes in this game.
  static inline qv::Event<qv::Object*, const void*> showFullScreenAd;

  qv::Ref<qv::TextMesh> coinsText;
  qv::Ref<qv::TextMesh> distancetext;
  qv::Ref<qv::GameObject> playAgainButton;
  qv::Ref<qv::GameObject> mainMenuButton;
  std::vector<qv::Vec3> originalPositions{qv::Vec3{}, qv::Vec3{}};

  static void declareOps(qv::OpBuilder<EndScoreDisplayer>& b) {
    b.add("changeCoinText", &EndScoreDisplayer::changeCoinText)
        .add("startDistanceCount", &EndScoreDisplayer::startDistanceCount)
        .add("changeDistanceText", &EndScoreDisplayer::changeDistanceText)
        .add("showButtons", &EndScoreDisplayer::showButtons);
  }
  void changeCoinText(float newValue);
  void startDistanceCount();
  void changeDistanceText(float newValue);
  void showButtons();

  void onEnable() override;
  void remapRefs(const qv::CloneMap& m) override;

 private:
  float coins = 0;  // start of the coin count-up
  bool shown_ = false;
  static inline qv::ProcessReset reset_{[] { showFullScreenAd.clear(); }};
};
