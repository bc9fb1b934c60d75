// The rewarded-video offer: the offer buttons, the request, and the localised
// congratulation prompt whose claim adds the reward to a stored counter.
#pragma once

#include <string>

#include "core/shared_state.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class AdCoVideoAdCalling : public qv::Behaviour<AdCoVideoAdCalling> {
 public:
  // A reference, not a copy: reading or writing it here acts on the SharedState variable itself.
  static inline bool& is_reward_btn = SharedState::is_reward_btn;

  qv::Ref<qv::GameObject> AdCoButton;
  qv::Ref<qv::GameObject> AdCoButton_exit;
  // Reward waiting to be claimed; set by RewardRecieved() and zeroed by either claim handler.
  int amountForVideo = 0;
  // Root of the prompt; the label paths such as "videoBg/lbl" are resolved below it.
  qv::Ref<qv::GameObject> VideoAddCongoPrompt;
  // Shows the stored money total, and is refreshed only by videoOkyBtn().
  qv::Ref<qv::GameObject> homeCoinsLbl;

  // Makes these methods callable by name, so a renamed method needs its string kept for existing
  // callers.
  static void declareOps(qv::OpBuilder<AdCoVideoAdCalling>& b) {
    b.add("onVideoAddCalling", &AdCoVideoAdCalling::onVideoAddCalling)
        .add("ShowButton", &AdCoVideoAdCalling::ShowButton)
        .add("HideButton", &AdCoVideoAdCalling::HideButton)
        .add("RewardRecieved", &AdCoVideoAdCalling::RewardRecieved)
        .add("VideoAddCongoPrompt_Language", &AdCoVideoAdCalling::VideoAddCongoPrompt_Language)
        .add("videoOkyBtn", &AdCoVideoAdCalling::videoOkyBtn)
        .add("videoOkyBtn1", &AdCoVideoAdCalling::videoOkyBtn1);
  }

  void start() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override;

  void onVideoAddCalling();
  void ShowButton();
  void HideButton();
  void RewardRecieved();
  void VideoAddCongoPrompt_Language();
  // The two claims differ in their counter: this one pays into "Total_money", videoOkyBtn1() into
  // "Total_gem".
  void videoOkyBtn();
  void videoOkyBtn1();

 private:
  void setPromptText(const char* path, const std::string& text);
};
