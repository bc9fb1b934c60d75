// AdColony's account identifiers, as the ad engine reads them.
#pragma once

#include <string>

#include "ads/sdk/ad_settings.h"

class Constants {
 public:
  static inline const std::string AppID{qv::kAdColonyAppId};
  static inline const std::string InterstitialZoneID{qv::kAdColonyInterstitialZone};
  static inline const std::string AdViewZoneID{qv::kAdColonyAdViewZone};
  static inline const std::string CurrencyZoneID{qv::kAdColonyCurrencyZone};
};
