#include "shell/ad_loading.h"

#include "ads/ad_engine.h"
#include "ads/sdk/ad_services.h"
#include "platform/core/engine.h"
#include "platform/services/device.h"
#include "shell/set_shown.h"

using shell::setShown;

void AdLoading::start() {
  qv::engine().dontDestroyOnLoad(gameObject());
  if (!instance) instance = this;
}

void AdLoading::onEnable() {
  AdEngine::OnLoadingAd.add(*this, &AdLoading::EnableAdPrompt);
  AdEngine::OnAdLoaded.add(*this, &AdLoading::DisableAdPrompt);
  AdEngine::OnSorryPrompt.add(*this, &AdLoading::EnableSorryPrompt);
  AdEngine::OnInterLoadingAd.add(*this, &AdLoading::EnableInterAdPrompt);
  AdEngine::OnInterAdLoaded.add(*this, &AdLoading::DisableInterAdPrompt);
}

void AdLoading::onDisable() {
  AdEngine::OnLoadingAd.remove(*this, &AdLoading::EnableAdPrompt);
  AdEngine::OnAdLoaded.remove(*this, &AdLoading::DisableAdPrompt);
  AdEngine::OnSorryPrompt.remove(*this, &AdLoading::EnableSorryPrompt);
  AdEngine::OnInterLoadingAd.remove(*this, &AdLoading::EnableInterAdPrompt);
  AdEngine::OnInterAdLoaded.remove(*this, &AdLoading::DisableInterAdPrompt);
}

void AdLoading::EnableAdPrompt() {
  loadingpromtenable = true;
  setShown(LoadingPrompt, true);
}

void AdLoading::DisableAdPrompt() {
  loadingpromtenable = false;
  setShown(LoadingPrompt, false);
}

void AdLoading::EnableSorryPrompt() { setShown(SorryPrompt, true); }

void AdLoading::EnableInterAdPrompt() {
  if (qv::device().networkReachable()) setShown(InterLoadingPrompt, true);
}

void AdLoading::DisableInterAdPrompt() { setShown(InterLoadingPrompt, false); }

void AdLoading::SorryOk() { setShown(SorryPrompt, false); }

void AdLoading::remapRefs(const qv::CloneMap& m) {
  m(LoadingPrompt);
  m(SorryPrompt);
  m(InterLoadingPrompt);
}
