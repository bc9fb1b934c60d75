// Test-mode AdColony: scripted outcomes, delivered in a later frame.
#include "ads/sdk/adcolony_sdk.h"

#include <stdexcept>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine.h"

namespace qv {

namespace {
// Plays the AdColony SDK from scripted words. Each call is logged at once, then picks its outcome:
// the next queued one for the format, or else the standing script, or else "complete". The
// matching events are not raised inside the call but put on the deferred queue, which inputFrame
// delivers. Zones are tied to formats by configure or setZoneFormat, and that mapping decides
// which script a request or show follows.
void record(std::string call, std::vector<std::string> args = {}) {
  Engine::current().get<AdCallLog>().add("adcolony", std::move(call), std::move(args));
}
}  // namespace

void TestAdColonySdk::script(std::string_view format, std::string_view result) {
  std::vector<std::string> words;
  if (format == "config")
    words = {"complete", "empty", "missing", "silent"};
  else if (format == "interstitial" || format == "rewarded")
    words = {"complete", "no-success", "fail", "fail-twice", "silent"};
  else if (format == "banner")
    words = {"complete", "fail", "unreadable", "silent"};
  else
    throw std::invalid_argument("adcolony: unknown format '" + std::string(format) +
                                "' (one of: config, interstitial, rewarded, banner)");
  // Checked before the store, so a refused word leaves the format's earlier script in force.
  requireScriptedResult("adcolony", format, result, words);
  scripts_[std::string(format)] = std::string(result);
}

void TestAdColonySdk::queue(std::string_view format, const std::vector<std::string>& load,
                            const std::vector<std::string>& show, std::optional<double> after) {
  std::vector<std::string> loads;
  if (format == "config")
    loads = {"ok", "complete", "empty", "missing", "silent"};
  else if (format == "interstitial" || format == "rewarded")
    loads = {"ok", "complete", "fail", "fail-twice", "silent"};
  else if (format == "banner")
    loads = {"ok", "complete", "fail", "unreadable", "silent"};
  else
    throw std::invalid_argument("adcolony: unknown format '" + std::string(format) +
                                "' (one of: config, interstitial, rewarded, banner)");
  // Config and banner have no show step that would take such an outcome. Refusing here, before the
  // first add, leaves the queues unchanged.
  if ((format == "config" || format == "banner") && !show.empty())
    throw std::invalid_argument("adcolony " + std::string(format) + ": only load= can be queued");
  queued_.add("adcolony", format, "load", load, after, loads);
  queued_.add("adcolony", format, "show", show, after, {"ok", "complete", "no-success", "silent"});
}

std::string TestAdColonySdk::resultFor(const std::string& format) const {
  auto it = scripts_.find(format);
  return it == scripts_.end() ? "complete" : it->second;
}

// An unmapped zone becomes "other", a format that script() and queue() refuse, so its requests
// come out as "complete" and its shows grant no reward.
std::string TestAdColonySdk::formatOfZone(const std::string& zoneId) const {
  auto it = zoneFormats_.find(zoneId);
  return it == zoneFormats_.end() ? "other" : it->second;
}

void TestAdColonySdk::configure(const std::string& appId, const AdColonyAppOptions& options,
                                const std::vector<std::string>& zoneIds) {
  std::vector<std::string> args{appId};
  args.insert(args.end(), zoneIds.begin(), zoneIds.end());
  record("configure", args);
  lastOptions_ = options;
  static const char* byPlace[] = {"interstitial", "banner", "rewarded"};
  // Only the first three zones get a format by place, and an existing mapping is kept. For zones
  // a, b, a the first place wins: a stays "interstitial" and does not become "rewarded".
  for (std::size_t i = 0; i < zoneIds.size() && i < 3; ++i)
    if (!zoneFormats_.count(zoneIds[i])) zoneFormats_[zoneIds[i]] = byPlace[i];
  const auto queued = queued_.take("config", "load");
  const std::string r = queued ? queued->result : resultFor("config");
  if (r == "silent") return;
  std::vector<AdColonyZone> zones;
  if (r == "complete" || r == "ok")
    for (auto& z : zoneIds) zones.push_back({z, true, formatOfZone(z) == "rewarded"});
  // The zones are captured by value because the caller's list may be gone by delivery. Handlers
  // get a pointer into this closure, good only during the event. "empty" raises a pointer to an
  // empty list, while "missing" raises null.
  deliverOutcome(deferred_, queued, [this, r, zones] {
    if (r == "missing")
      onConfigured.raise(nullptr);
    else
      onConfigured.raise(&zones);
  });
}

void TestAdColonySdk::requestInterstitialAd(const std::string& zoneId, const AdColonyAdOptions*) {
  record("request-interstitial", {zoneId});
  const std::string format = formatOfZone(zoneId);
  const auto queued = queued_.take(format, "load");
  const std::string r = queued ? queued->result : resultFor(format);
  if (r == "silent") return;
  // Interstitials and ad views share one counter: a first interstitial is "adc-1" and an ad view
  // after it "adv-2". A silent request uses no number, a failing one does.
  auto ad = std::make_shared<AdColonyInterstitial>(AdColonyInterstitial{"adc-" + std::to_string(++serial_), zoneId});
  deliverOutcome(deferred_, queued, [this, r, ad, zoneId] {
    if (r == "fail" || r == "fail-twice") {
      onInterstitialRequestFailed.raise(zoneId);
      if (r == "fail-twice") onInterstitialRequestFailed.raise(zoneId);
    } else {
      onInterstitialAvailable.raise(ad);
    }
  });
}

void TestAdColonySdk::showAd(const AdColonyInterstitialPtr& ad) {
  if (!ad) return;
  record("show", {ad->zoneId});
  const std::string format = formatOfZone(ad->zoneId);
  const auto queued = queued_.take(format, "show");
  const std::string r = queued ? queued->result : resultFor(format);
  // Only a queued "silent" holds back a show. A scripted "silent" acts on requests, so an ad
  // obtained earlier still opens and closes.
  if (queued && r == "silent") return;
  deliverOutcome(deferred_, queued, [this, ad, format, r] {
    onOpened.raise(ad);
    // The grant is raised between opening and closing, so a close handler can already know the
    // result. "no-success" still raises it, with false.
    if (format == "rewarded") onRewardGranted.raise(ad->zoneId, r != "no-success", "coins", 1);
    onClosed.raise(ad);
  });
}

void TestAdColonySdk::requestAdView(const std::string& zoneId, AdColonyAdSize, AdColonyAdPosition position,
                                    const AdColonyAdOptions*) {
  record("request-ad-view", {zoneId, position == AdColonyAdPosition::Top ? "top" : "bottom"});
  // The outcome is always looked up under "banner", whatever format the zone is mapped to.
  const auto queued = queued_.take("banner", "load");
  const std::string r = queued ? queued->result : resultFor("banner");
  if (r == "silent") return;
  auto view = std::make_shared<AdColonyAdView>(AdColonyAdView{"adv-" + std::to_string(++serial_), zoneId});
  deliverOutcome(deferred_, queued, [this, r, view] {
    if (r == "unreadable") {
      onAdViewReportUnreadable.raise();
    } else if (r == "fail") {
      onAdViewFailedToLoad.raise(view);
    } else {
      // Stored before the event, so a handler finds the view in liveViews() and can destroy it
      // straight away. Failed views are never stored.
      views_.push_back(view);
      onAdViewLoaded.raise(view);
    }
  });
}

void TestAdColonySdk::destroyAdView(const AdColonyAdViewPtr& view) {
  if (!view) return;
  record("destroy-ad-view", {view->id});
  std::erase(views_, view);
}

}  // namespace qv
