// Browsing wraps both ways; buying goes through the confirmation panel, or to
// the free-coins offer when the wallet's balance is short of the price.
#include "menus/car_selection.h"

#include "core/menu_ray.h"
#include "core/total_coins.h"
#include "menus/buy_pop_up.h"
#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"

namespace {
const bool kInspected = [] {
  qv::Inspect::state("carIndex", [] { return qv::InspectValue(carSelection::carIndex); });
  return true;
}();
}  // namespace

std::string carSelection::purchaseKey(int index) { return "iscar" + std::to_string(index) + "Purchased"; }

bool carSelection::isAvailable(int index) {
  if (index == 0) return true;
  // A key that was never stored reads as 0, so the vehicle counts as locked; any stored value
  // other than 1 does too.
  return qv::service<qv::SettingsStore>().getInt(purchaseKey(index), 0) == 1;
}

void carSelection::showBuyOrPlay(bool available) {
  if (available) {
    menus::show(playButton);
    menus::hide(buyButton);
  } else {
    menus::show(buyButton);
    menus::hide(playButton);
  }
}

void carSelection::onEnable() {
  (void)kInspected;
  // The model and texts are brought in line with carIndex too: a panel showing
  // one vehicle while its buy button would charge for another sells the wrong car.
  if (carIndex >= 0 && carIndex < static_cast<int>(carMeshObjs.size())) showModel();
  // Reads the purchase key again, so coming back from a confirmed purchase shows play in place of
  // buy.
  showcarINFO();
}

void carSelection::update() {
  auto& in = qv::engine().get<qv::Input>();
  if (in.getMouseButtonDown(0)) MouseDown(in.mousePosition());
  if (in.getMouseButtonUp(0)) MouseUp(in.mousePosition());
  if (in.backKeyUp()) {
    menus::show(menuObj);
    gameObject().setActive(false);
    menus::show(CrossPromo);
  }
  if (in.getKeyUp("P")) TotalCoins::staticInstance.call(&TotalCoins::AddCoins, 999999);
  if (in.getKeyUp("Q")) TotalCoins::staticInstance.call(&TotalCoins::ClearCoins);
}

void carSelection::MouseDown(qv::Vec3 a) {
  auto name = menus::rayHit(uiCamera, a);
  if (!name) return;
  menus::playClick();
  static constexpr const char* kFaces[] = {"next", "previous", "play", "buycar", "wwq"};
  // The position in kFaces is also the index into buttonRenders: "buycar" is entry 3 and presses
  // face 3. Reordering one without the other lights the wrong button; a shorter buttonRenders just
  // skips the look.
  for (std::size_t i = 0; i < std::size(kFaces); ++i)
    if (*name == kFaces[i] && i < buttonRenders.size()) menus::setLook(buttonRenders[i], buttonTexture, 1);
}

void carSelection::MouseUp(qv::Vec3 a) {
  // Done before the ray test, so a release away from every button still clears the pressed look.
  // What counts afterwards is the object under the release: pressing "next" and letting go over
  // "previous" steps back.
  menus::setAllLooks(buttonRenders, buttonTexture, 0);
  auto name = menus::rayHit(uiCamera, a);
  if (!name) return;
  if (*name == "next") {
    showNextcar();
  } else if (*name == "previous") {
    showPreviouscar();
  } else if (*name == "play") {
    menus::show(loadingLevelObj);
    gameObject().setActive(false);
  } else if (*name == "buycar") {
    purchasecars();
  }
}

void carSelection::showModel() {
  // Hiding them all first means the caller need not know which model was showing before carIndex
  // moved.
  for (auto& m : carMeshObjs) menus::hide(m);
  if (carIndex >= 0 && carIndex < static_cast<int>(carMeshObjs.size())) menus::show(carMeshObjs[carIndex]);
}

void carSelection::showNextcar() {
  carIndex += 1;
  // With six models, 5 + 1 = 6 exceeds 5 and wraps to 0. The cast comes before the subtraction, so
  // an empty list compares against -1 instead of a huge unsigned number.
  if (carIndex > static_cast<int>(carMeshObjs.size()) - 1) carIndex = 0;
  showModel();
  showcarINFO();
}

void carSelection::showPreviouscar() {
  carIndex -= 1;
  // From 0 the step gives -1, which becomes 5 with six models. An empty list leaves -1, which
  // showModel and showcarINFO both pass over.
  if (carIndex < 0) carIndex = static_cast<int>(carMeshObjs.size()) - 1;
  showModel();
  showcarINFO();
}

void carSelection::showcarINFO() {
  if (carIndex < 0 || carIndex >= kCars) return;
  const CarInfo& row = kCarTable[carIndex];
  if (auto* t = headingText.get()) t->text = row.heading;
  if (auto* t = carSpeedDisplayText.get()) t->text = row.speed;
  if (auto* t = carPriceDisplayText.get()) t->text = row.priceText;
  showBuyOrPlay(isAvailable(carIndex));
}

void carSelection::purchasecars() {
  // Vehicle 0 is free and has no purchase key, so it never reaches the confirmation.
  if (carIndex < 1 || carIndex >= kCars) return;
  const int price = kCarTable[carIndex].price;
  auto* wallet = TotalCoins::staticInstance.get();
  // An exact balance is enough: 1000 coins open the confirmation for vehicle 1, 999 lead to the
  // offer. Nothing is charged here.
  if (wallet && wallet->totalCoins >= price) {
    // Set before the panel is shown, because its onEnable writes carCost into the price text.
    buyPopUP::carCost = price;
    menus::show(buyPopUp);
  } else {
    menus::show(InAPPMenu);
  }
  gameObject().setActive(false);
}

void carSelection::remapRefs(const qv::CloneMap& m) {
  m(uiCamera);
  for (auto& r : buttonRenders) m(r);
  for (auto* r : {&buyButton, &playButton, &buyPopUp, &InAPPMenu, &loadingLevelObj, &CrossPromo, &menuObj}) m(*r);
  for (auto& o : carMeshObjs) m(o);
  m(carSpeedDisplayText);
  m(carPriceDisplayText);
  m(headingText);
}
