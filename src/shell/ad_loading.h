// Shows and hides the ad waiting overlays and the apology prompt as the ad
// engine reports on its requests. It never asks for an ad itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

class AdLoading : public qv::Behaviour<AdLoading> {
 public:
  static inline qv::Ref<AdLoading> instance;

  qv::Ref<qv::GameObject> LoadingPrompt;
  qv::Ref<qv::GameObject> SorryPrompt;
  qv::Ref<qv::GameObject> InterLoadingPrompt;
  bool loadingpromtenable = false;

  static void declareOps(qv::OpBuilder<AdLoading>& b) {
    b.add("EnableAdPrompt", &AdLoading::EnableAdPrompt)
        .add("DisableAdPrompt", &AdLoading::DisableAdPrompt)
        .add("EnableSorryPrompt", &AdLoading::EnableSorryPrompt)
        .add("EnableInterAdPrompt", &AdLoading::EnableInterAdPrompt)
        .add("DisableInterAdPrompt", &AdLoading::DisableInterAdPrompt)
        .add("SorryOk", &AdLoading::SorryOk);
  }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void remapRefs(const qv::CloneMap& m) override;

  void EnableAdPrompt();
  void DisableAdPrompt();
  void EnableSorryPrompt();
  void EnableInterAdPrompt();
  void DisableInterAdPrompt();
  void SorryOk();

 private:
  static inline qv::ProcessReset reset_{[] { instance.reset(); }};
};
