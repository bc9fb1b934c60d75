// The ad mediation engine's entry points used by the rest of the game.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/process_state.h"
#include "platform/ref.h"

class AdEngine : public qv::Behaviour<AdEngine> {
 public:
  static inline qv::Ref<AdEngine> _instance;
  // Set by a network's completion handler when a video watched for a reward ended.
  static inline bool startappReward = false;

  // The waiting and apology prompts follow these.
  static inline qv::Event<> OnLoadingAd;
  static inline qv::Event<> OnAdLoaded;
  static inline qv::Event<> OnSorryPrompt;
  static inline qv::Event<> OnInterLoadingAd;
  static inline qv::Event<> OnInterAdLoaded;

  void fullAd() {}
  void HideAds() {}
  void UnHideAds() {}
  void videoAd() {}

 private:
  static inline qv::ProcessReset reset_{[] {
    _instance.reset();
    startappReward = false;
    OnLoadingAd.clear();
    OnAdLoaded.clear();
    OnSorryPrompt.clear();
    OnInterLoadingAd.clear();
    OnInterAdLoaded.clear();
  }};
};
