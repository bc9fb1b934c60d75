// Every setting of the ad mediation engine in one place: the ad server's address
// and endpoints, the game's number there, and the networks' placement and zone
// identifiers. Each has a plain default; only the server address changes at run
// time (the scenario runner's --ad-server).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The maker's ad server. Replies are plain text; nothing secret travels.
inline constexpr std::string_view kDefaultAdServerBase = "https://ads.quorvane.example";
inline constexpr std::string_view kBannerConfigPath = "/sdk/banner.aspx";
inline constexpr std::string_view kInterstitialConfigPath = "/sdk/inter.aspx";
inline constexpr std::string_view kRewardedConfigPath = "/sdk/reward.aspx";
inline constexpr std::string_view kStartupProbePath = "/android/jsads1.aspx";
// The game's application number at the ad server (the app shell's AppID too).
inline constexpr std::string_view kAdServerAppId = "7654";

// Facebook Audience Network placements: 16 digits, an underscore, 16 digits.
inline constexpr std::string_view kFacebookBannerPlacement = "1000000000000001_2000000000000001";
inline constexpr std::string_view kFacebookInterstitialPlacement = "1000000000000001_2000000000000002";
inline constexpr std::string_view kFacebookRewardedPlacement = "1000000000000001_2000000000000003";

// AdColony: the app (three letters and 18 hex digits) and its zones (two letters
// and 18 hex digits).
inline constexpr std::string_view kAdColonyAppId = "app0a1b2c3d4e5f607180";
inline constexpr std::string_view kAdColonyInterstitialZone = "vz0a1b2c3d4e5f607181";
inline constexpr std::string_view kAdColonyAdViewZone = "vz0a1b2c3d4e5f607182";
inline constexpr std::string_view kAdColonyCurrencyZone = "vz0a1b2c3d4e5f607183";

// The base address in use: the default until set. Accepts an http:// or https://
// address with a host; a trailing '/' is dropped. On refusal the address in use
// stays and *error (when given) says why. An empty address restores the default.
bool setAdServerBase(std::string_view url, std::string* error = nullptr);
// Why setAdServerBase would refuse a non-empty address; empty when it would take it.
[[nodiscard]] std::string adServerAddressError(std::string_view url);
[[nodiscard]] std::string adServerBase();
// The base address followed by one of the paths above.
[[nodiscard]] std::string adServerEndpoint(std::string_view path);

// The networks a build allows are fixed in the ad engine; a test run may widen
// them (the runner's --allow-networks) so that the other adapters' chains can
// be scripted. Empty: the build's own lists. Taken by ad engines created later.
void setAllowedAdNetworksOverride(std::optional<std::vector<int>> networks);
[[nodiscard]] const std::optional<std::vector<int>>& allowedAdNetworksOverride();

}  // namespace qv
