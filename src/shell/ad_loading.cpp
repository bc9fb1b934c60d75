/*
 * Ties five handlers to the ad engine's static events for as long as the component is enabled.
 * Each handler flips one prompt object through setShown. The two loading prompts are opened and
 * closed by events, whereas the apology prompt is opened by an event and closed by SorryOk, which
 * is registered by name.
 */
#include "shell/ad_loading.h"

#include "ads/ad_engine.h"
#include "ads/sdk/ad_services.h"
#include "platform/core/engine.h"
#include "platform/services/device.h"
#include "shell/set_shown.h"

using shell::setShown;

void AdLoading::start() {
  qv::engine().dontDestroyOnLoad(gameObject());
  // The first component to start becomes the shared instance, and a later one does not replace it
  // while that reference is set.
  if (!instance) instance = this;
}

void AdLoading::onEnable() {
  AdEngine::OnLoadingAd.bind<&AdLoading::EnableAdPrompt>(*this);
  AdEngine::OnAdLoaded.bind<&AdLoading::DisableAdPrompt>(*this);
  AdEngine::OnSorryPrompt.bind<&AdLoading::EnableSorryPrompt>(*this);
  AdEngine::OnInterLoadingAd.bind<&AdLoading::EnableInterAdPrompt>(*this);
  AdEngine::OnInterAdLoaded.bind<&AdLoading::DisableInterAdPrompt>(*this);
}

// Mirrors onEnable pair for pair: a binding added there needs its unbind here, or the event keeps
// a handler of a disabled component.
void AdLoading::onDisable() {
  AdEngine::OnLoadingAd.unbind<&AdLoading::EnableAdPrompt>(*this);
  AdEngine::OnAdLoaded.unbind<&AdLoading::DisableAdPrompt>(*this);
  AdEngine::OnSorryPrompt.unbind<&AdLoading::EnableSorryPrompt>(*this);
  AdEngine::OnInterLoadingAd.unbind<&AdLoading::EnableInterAdPrompt>(*this);
  AdEngine::OnInterAdLoaded.unbind<&AdLoading::DisableInterAdPrompt>(*this);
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
