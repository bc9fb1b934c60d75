#include "app/ad_server_choice.h"

#include <stdexcept>

#include "ads/sdk/ad_settings.h"
#include "platform/core/log.h"

namespace qv {

bool chooseAdServer(const std::optional<std::string>& given, std::unique_ptr<LocalAdServer>& standIn,
                    std::string* error) {
  standIn.reset();
  if (given) return setAdServerBase(*given, error);
  try {
    standIn = std::make_unique<LocalAdServer>();
  } catch (const std::exception& e) {
    // Without a server the game runs on, with empty ad lists.
    logWarning(std::string("ads: ") + e.what());
    return true;
  }
  return setAdServerBase(standIn->base(), error);
}

}  // namespace qv
