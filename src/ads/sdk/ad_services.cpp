// Default ad services, the runner's ad script command, and the dump's "ads" and
// "http" lists.
#include "ads/sdk/ad_services.h"

#include <stdexcept>

#include "ads/sdk/ad_call_log.h"
#include "ads/sdk/adcolony_sdk.h"
#include "ads/sdk/facebook_ads_sdk.h"
#include "ads/sdk/vantor_ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/core/process_state.h"
#include "platform/services/device.h"
#include "platform/services/http_client.h"
#include "platform/services/player_services.h"

namespace qv {

namespace {

// Hands out the ad mediation services kept on an engine, installing a default for one that is
// missing. The accessors and installAdServices go through serviceOr, which also registers the
// dump's lists when it installs something; those lists read the running engine's call log and HTTP
// log at dump time. scriptTestAd and queueTestAds take the other path: onTestSdk picks the
// network's SDK, checks that it is the test-mode class and turns a thrown refusal into false and a
// message.
void registerLists();

template <class Interface, class Default>
Interface& serviceOr(Engine& e) {
  // A service already stored under Interface wins, so a test's own must be set before the first
  // accessor call. This early return also skips registerLists.
  if (Interface* p = e.find<Interface>()) return *p;
  registerLists();
  return e.set<Interface>(std::make_unique<Default>());
}

InspectValue fieldsValue(const FormFields& fields) {
  InspectValue::Record r;
  for (const auto& [k, v] : fields) r.push_back({k, v});
  return InspectValue(std::move(r));
}

// Registered once ad services are in use (a dump without them has no such lists);
// each read looks at the engine running then.
void registerLists() {
  // The callback captures no engine and looks one up at each read, so it holds no pointer that
  // could dangle once an engine is gone. Without an engine or a log the list is still there, but
  // empty.
  Inspect::list("ads", [] {
    std::vector<InspectValue> out;
    if (!Engine::exists()) return out;
    if (const AdCallLog* log = Engine::current().find<AdCallLog>())
      for (const AdSdkCall& c : log->calls())
        out.push_back(record({{"network", c.network}, {"call", c.call}, {"args", c.args}, {"frame", c.frame}}));
    return out;
  });
  Inspect::list("http", [] {
    std::vector<InspectValue> out;
    if (!Engine::exists()) return out;
    if (const HttpClient* http = Engine::current().find<HttpClient>())
      for (const HttpLogEntry& r : http->log())
        out.push_back(record({{"method", r.method},
                              {"url", r.url},
                              {"fields", fieldsValue(r.fields)},
                              {"frame", r.frame},
                              {"done", r.done},
                              {"held", r.held},
                              {"status", r.status},
                              {"error", r.error},
                              {"replySize", r.replySize},
                              {"reply", r.replyStart}}));
    return out;
  });
}

// The lists are registered with Inspect rather than with an engine, so they need their own removal
// here. The names must match those used in registerLists.
const ProcessReset kResetLists{[] {
  Inspect::removeList("ads");
  Inspect::removeList("http");
}};

}  // namespace

HttpClient& httpClient() { return serviceOr<HttpClient, HttpClient>(Engine::current()); }
Device& device() { return serviceOr<Device, HostDevice>(Engine::current()); }
PlayerServices& playerServices() { return serviceOr<PlayerServices, LocalPlayerServices>(Engine::current()); }
VantorAdsSdk& vantorAdsSdk() { return serviceOr<VantorAdsSdk, TestVantorAdsSdk>(Engine::current()); }
AdColonySdk& adColonySdk() { return serviceOr<AdColonySdk, TestAdColonySdk>(Engine::current()); }
FacebookAdsSdk& facebookAdsSdk() { return serviceOr<FacebookAdsSdk, TestFacebookAdsSdk>(Engine::current()); }
AdCallLog& adCallLog() { return Engine::current().get<AdCallLog>(); }

void installAdServices(Engine& e) {
  // Called outright because serviceOr registers the lists only when it installs something. If a
  // test had already set all six services, the dump would otherwise lack both lists.
  registerLists();
  serviceOr<HttpClient, HttpClient>(e);
  serviceOr<Device, HostDevice>(e);
  serviceOr<PlayerServices, LocalPlayerServices>(e);
  serviceOr<VantorAdsSdk, TestVantorAdsSdk>(e);
  serviceOr<AdColonySdk, TestAdColonySdk>(e);
  serviceOr<FacebookAdsSdk, TestFacebookAdsSdk>(e);
  e.get<AdCallLog>();
}

// Goes through device(), so it works before an ad engine exists: a missing device is installed
// first and then changed.
void setNetworkReachable(bool reachable) { device().setNetworkReachable(reachable); }

namespace {

// Runs fn on the test-mode SDK of that network; false, with the reason, when the
// network is unknown, its SDK is not the test-mode one, or fn refuses the words.
template <class Fn>
bool onTestSdk(std::string_view network, std::string* error, Fn fn) {
  auto refuse = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // Generic because the test-mode SDKs are reached as separate classes; fn is instantiated for
  // each one. A null pointer means the dynamic_cast found another implementation installed.
  auto run = [&](auto* sdk) {
    if (!sdk)
      return refuse(std::string(network) +
                    ": the installed SDK is not the test-mode one; its results cannot be scripted");
    fn(*sdk);
    return true;
  };
  // The SDKs refuse bad words by throwing std::invalid_argument, and only that type becomes a
  // refusal here. For example, network "facebook" with format "video" makes requireFormat throw,
  // and the caller gets false with "facebook: unknown format 'video' ..." in *error. Other
  // exceptions pass through.
  try {
    if (network == "vantor") return run(dynamic_cast<TestVantorAdsSdk*>(&vantorAdsSdk()));
    if (network == "adcolony") return run(dynamic_cast<TestAdColonySdk*>(&adColonySdk()));
    if (network == "facebook") return run(dynamic_cast<TestFacebookAdsSdk*>(&facebookAdsSdk()));
  } catch (const std::invalid_argument& e) {
    return refuse(e.what());
  }
  return refuse("unknown ad network '" + std::string(network) + "' (one of: vantor, adcolony, facebook)");
}

}  // namespace

bool scriptTestAd(std::string_view network, std::string_view format, std::string_view result, std::string* error) {
  return onTestSdk(network, error, [&](auto& sdk) { sdk.script(format, result); });
}

bool queueTestAds(std::string_view network, std::string_view format, const std::vector<std::string>& load,
                  const std::vector<std::string>& show, std::optional<double> after, std::string* error) {
  return onTestSdk(network, error, [&](auto& sdk) { sdk.queue(format, load, show, after); });
}

}  // namespace qv
