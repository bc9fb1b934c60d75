// Release handling only: no press look and no click on this panel.
#include "menus/buy_pop_up.h"

#include <string>

#include "core/menu_ray.h"
#include "core/total_coins.h"
#include "menus/car_selection.h"
#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"

namespace {
const bool kInspected = [] {
  qv::Inspect::state("carCost", [] { return qv::InspectValue(buyPopUP::carCost); });
  return true;
}();
}  // namespace

void buyPopUP::onEnable() {
  (void)kInspected;
  if (auto* t = costText.get()) t->text = " " + std::to_string(carCost);
}

void buyPopUP::update() {
  auto& in = qv::engine().get<qv::Input>();
  if (!in.getMouseButtonUp(0)) return;
  auto name = menus::rayHit(uiCamera, in.mousePosition());
  if (!name) return;
  qv::logInfo(gameObject().name() + "    " + *name);
  if (*name == "YES") {
    // The vehicle and its payment are stored together or not at all, whenever the game ends.
    auto& settings = qv::service<qv::SettingsStore>();
    settings.transact([&] {
      settings.setInt(carSelection::purchaseKey(carSelection::carIndex), 1);
      qv::logInfo(std::to_string(carSelection::carIndex));
      TotalCoins::staticInstance.call(&TotalCoins::deductCoins, carCost);
    });
  }
  if (*name == "YES" || *name == "NO") {
    // Showing the selection runs its enable step, which swaps buy for play.
    menus::show(carSelectionMenu);
    gameObject().setActive(false);
  }
}

void buyPopUP::remapRefs(const qv::CloneMap& m) {
  m(costText);
  m(carSelectionMenu);
  m(uiCamera);
}
