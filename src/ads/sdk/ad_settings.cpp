// The ad server address in use.
#include "ads/sdk/ad_settings.h"

#include "platform/core/log.h"
#include "platform/core/process_state.h"

namespace qv {

namespace {

// Keeps two process-wide settings, the ad server's base address and the override of allowed
// networks, each in a function-local static that is built on first use. A new address is checked
// by adServerAddressError before it replaces the old one, and a process reset puts both settings
// back to their defaults.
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

std::string adServerAddressError(std::string_view url) {
  auto quoted = [&] { return "'" + escapeControls(url) + "'"; };
  std::string_view rest;
  if (url.starts_with("http://"))
    rest = url.substr(7);
  else if (url.starts_with("https://"))
    rest = url.substr(8);
  else
    return "the ad server address must start with http:// or https://, got " + quoted();
  if (rest.empty() || rest.front() == '/') return "the ad server address has no host: " + quoted();
  // The scan covers the whole address. The cast keeps bytes above 0x7f from comparing as negative
  // and being refused as control characters. A '?' or '#' would swallow the path that
  // adServerEndpoint appends.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '#' || c == 0x7f)
      return "the ad server address may not hold spaces, control characters, '?' or '#': " + quoted();
  return {};
}

bool setAdServerBase(std::string_view url, std::string* error) {
  // Must come before the check, which would refuse an empty address for its missing scheme.
  if (url.empty()) {
    current() = std::string(kDefaultAdServerBase);
    return true;
  }
  if (std::string why = adServerAddressError(url); !why.empty()) {
    if (error) *error = std::move(why);
    return false;
  }
  while (url.ends_with('/')) url.remove_suffix(1);
  current() = std::string(url);
  return true;
}

std::string adServerBase() { return current(); }

// Plain joining: the base has lost its trailing slashes, so path has to begin with '/'.
std::string adServerEndpoint(std::string_view path) { return current() + std::string(path); }

void setAllowedAdNetworksOverride(std::optional<std::vector<int>> networks) { allowedOverride() = std::move(networks); }

const std::optional<std::vector<int>>& allowedAdNetworksOverride() { return allowedOverride(); }

}  // namespace qv
