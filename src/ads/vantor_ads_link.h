// What the ad engine asks of the Vantor Ads wrapper (AdsManager), and how it finds
// the wrapper's shared instance. The wrapper implements the interface and points
// `locate` at its own `instance`; until then network 3 has no one to talk to and
// its requests do nothing, as a number without an adapter would.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/process_state.h"

namespace VantorAds {

enum class BannerPos : std::int32_t { Top_Center = 0, Bottom_Center = 1 };

class AdsManagerInterface {
 public:
  virtual ~AdsManagerInterface() = default;
  virtual void InitializeAds() = 0;
  virtual void ShowBanner(BannerPos pos) = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewarded() = 0;
  virtual void ShowRewarded() = 0;
  // The wrapper's static isInitializeAds.
  [[nodiscard]] virtual bool isInitializeAds() const = 0;
};

struct AdsManagerLink {
  // The live wrapper, or null.
  static inline std::function<AdsManagerInterface*()> locate;
  static AdsManagerInterface* instance() { return locate ? locate() : nullptr; }

 private:
  static inline qv::ProcessReset reset_{[] { locate = nullptr; }};
};

}  // namespace VantorAds
