// The ad server address in use.
#include "platform/ad_settings.h"

#include "platform/process_state.h"

namespace qv {

namespace {

// Holds two process-wide settings, the ad server base and an optional list of allowed networks.
// Each lives in a function-local static, built on first use, so it is ready even during static
// initialisation. The reset restores the default base and drops the list. Endpoints are joined
// from the base at the time of the call.
std::string& current() {
  static std::string base(kDefaultAdServerBase);
  return base;
}

std::optional<std::vector<int>>& allowedOverride() {
  static std::optional<std::vector<int>> networks;
  return networks;
}

const ProcessReset reset{[] {
  current() = std::string(kDefaultAdServerBase);
  allowedOverride().reset();
}};

}  // namespace

// A refusal leaves the current base unchanged and fills error when one is given; success does not
// touch error. An empty url brings back the default.
bool setAdServerBase(std::string_view url, std::string* error) {
  auto refuse = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (url.empty()) {
    current() = std::string(kDefaultAdServerBase);
    return true;
  }
  std::string_view rest;
  if (url.starts_with("http://"))
    rest = url.substr(7);
  else if (url.starts_with("https://"))
    rest = url.substr(8);
  else
    return refuse("the ad server address must start with http:// or https://, got '" + std::string(url) + "'");
  if (rest.empty() || rest.front() == '/')
    return refuse("the ad server address has no host: '" + std::string(url) + "'");
  // The cast keeps bytes above 0x7f from turning negative where char is signed, which would refuse
  // them as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == 0x7f)
      return refuse("the ad server address may not hold spaces, control characters, '?' or '#': '" + std::string(url) +
                    "'");
  while (url.ends_with('/')) url.remove_suffix(1);
  current() = std::string(url);
  return true;
}

std::string adServerBase() { return current(); }

std::string adServerEndpoint(std::string_view path) { return current() + std::string(path); }

void setAllowedAdNetworksOverride(std::optional<std::vector<int>> networks) { allowedOverride() = std::move(networks); }

const std::optional<std::vector<int>>& allowedAdNetworksOverride() { return allowedOverride(); }

}  // namespace qv
