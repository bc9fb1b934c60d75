// Calendar days, not 24 hours: 23:59 and 00:01 the next day are a day apart.
// The visit is stored before the player answers, so one bonus a day at most.
#include "menus/daily_bonus_controller.h"

#include <string>

#include "core/total_coins.h"
#include "menus/packed_date.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"

namespace {
qv::DateTime now() { return qv::service<qv::Clock>().now(); }
}  // namespace

void Daily_Bonus_Controller::start() {
  bonusCoin = qv::service<qv::Random>().range(200, 501);
  auto& settings = qv::service<qv::SettingsStore>();
  if (settings.hasKey(kKey)) {
    const std::string stored = settings.getString(kKey);
    if (auto when = packed_date::read(stored, now().utcOffsetMinutes)) {
      installationDate = *when;
      CheckBonus();
      return;
    }
    // A value that is not a packed date would otherwise stop the bonus for good.
    qv::logWarning("daily bonus: the stored visit '" + stored.substr(0, 40) +
                   "' is not a date; treated as a first launch");
  }
  installationDate = now();
  storeNow();
  offer();
}

void Daily_Bonus_Controller::CheckBonus() {
  const qv::DateTime t = now();
  const std::int64_t today = packed_date::localDay(t);
  currentDate = {today * 86'400'000'000LL - static_cast<std::int64_t>(t.utcOffsetMinutes) * 60'000'000LL,
                 t.utcOffsetMinutes};
  // Compared as a 64-bit count: a stored date centuries back still earns one bonus.
  const std::int64_t days = today - packed_date::localDay(installationDate);
  if (days > 0) offer();
  storeNow();
}

void Daily_Bonus_Controller::Clicked_Bonus_Button_Ok() {
  TotalCoins::staticInstance.call(&TotalCoins::AddCoins, bonusCoin);
  if (auto* panel = dailyBonus.get()) panel->setActive(false);
}

void Daily_Bonus_Controller::offer() {
  if (auto* panel = dailyBonus.get()) panel->setActive(true);
  if (auto* label = labelBonus.get()) label->text = std::to_string(bonusCoin) + " Coins";
}

void Daily_Bonus_Controller::storeNow() { qv::service<qv::SettingsStore>().setString(kKey, packed_date::write(now())); }

void Daily_Bonus_Controller::remapRefs(const qv::CloneMap& m) {
  m(dailyBonus);
  m(labelBonus);
}
