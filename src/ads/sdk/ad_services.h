// The services the ad mediation engine reaches: HTTP, device queries, player
// services and the three ad network SDKs. Each accessor installs the default
// (the host device, the local player services, the test-mode SDKs) the first time
// it is asked for one that is missing, so a scene with an ad engine runs with no
// set-up; a test or front end installs its own before that.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Engine;
class HttpClient;
class Device;
class PlayerServices;
class VantorAdsSdk;
class AdColonySdk;
class FacebookAdsSdk;
class AdCallLog;

HttpClient& httpClient();
Device& device();
PlayerServices& playerServices();
VantorAdsSdk& vantorAdsSdk();
AdColonySdk& adColonySdk();
FacebookAdsSdk& facebookAdsSdk();
AdCallLog& adCallLog();

// Installs every missing one on that engine at once.
void installAdServices(Engine& engine);

// The scenario runner's "network on|off".
void setNetworkReachable(bool reachable);

// The scenario runner's "ads NETWORK FORMAT RESULT": the outcome the test-mode
// network gives to its requests of that format from now on. NETWORK is vantor,
// adcolony or facebook. Returns false, with the reason in *error, for an unknown
// network, format or result, or when that network's SDK is not the test-mode one.
bool scriptTestAd(std::string_view network, std::string_view format, std::string_view result,
                  std::string* error = nullptr);

// The runner's "ads NETWORK FORMAT load=... show=... after=...": outcomes for
// that network's next load and show attempts of the format, one each, their
// callbacks `after` game seconds late when given. Refused as scriptTestAd is.
bool queueTestAds(std::string_view network, std::string_view format, const std::vector<std::string>& load,
                  const std::vector<std::string>& show, std::optional<double> after, std::string* error = nullptr);

}  // namespace qv
