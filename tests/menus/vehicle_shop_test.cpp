// The vehicle shop in the real menu scene: browsing, affordability, the
// confirmation, the keyboard shortcuts and the free-coins panel.
#include <gtest/gtest.h>

#include "menu_scene_fixture.h"
#include "menus/buy_pop_up.h"
#include "menus/car_selection.h"
#include "platform/core/settings.h"
#include "platform/services/sqlite_settings.h"
#include "support/transaction_log.h"

namespace {

using Shop = qvtest::MenuSceneTest;

// Walks the vehicle shop by clicking named buttons and checks the result in the stored keys, the
// shown texts and the active panels. The usual path is "Play" to the vehicle panel, "next" or
// "previous" to a vehicle, "buycar", then "YES" or "NO"; with too few coins, "buycar" leads to the
// free-coins panel instead. The selection is the static carSelection::carIndex, which survives a
// scene load, while purchases and coins live in the settings. The last test swaps in a database
// store to carry those across two launches.
struct Afford {
  int coins;
  bool confirms;
};
class ShopAffordability : public qvtest::MenuSceneTest, public ::testing::WithParamInterface<Afford> {};

TEST_P(ShopAffordability, ExactlyThePriceOpensTheConfirmationOneCoinLessTheFreeCoinsPanel) {
  const Afford c = GetParam();
  start(c.coins);
  click("Play");
  click("next");
  ASSERT_EQ(carSelection::carIndex, 1);
  click("buycar");
  EXPECT_FALSE(active("CarSelectionPanel"));
  EXPECT_EQ(active("BuyPopUp"), c.confirms);
  EXPECT_EQ(active("InAPPMenu"), !c.confirms);
  // text() throws for an inactive object, so the price is read only when the confirmation is open.
  if (c.confirms) {
    EXPECT_EQ(text("costText"), " 1000");
  }
  // Opening either panel charges nothing; the coins change only after "YES".
  EXPECT_EQ(stored("TotalCoins"), c.coins);
}
INSTANTIATE_TEST_SUITE_P(Coins, ShopAffordability, ::testing::Values(Afford{1000, true}, Afford{999, false}));

TEST_F(Shop, YesStoresThePurchaseChargesThePriceAndSwapsBuyForPlay) {
  start(1500);
  click("Play");
  click("next");
  click("buycar");
  click("YES");
  EXPECT_EQ(stored("iscar1Purchased"), 1);
  EXPECT_EQ(stored("TotalCoins"), 500);
  EXPECT_EQ(text("coinsTxt"), "500");
  EXPECT_TRUE(active("CarSelectionPanel"));
  EXPECT_FALSE(active("BuyPopUp"));
  EXPECT_TRUE(active("play"));
  EXPECT_FALSE(active("buycar"));
}

// A kill between the charge and the flag left a vehicle stored without its payment.
TEST_F(Shop, ThePurchaseFlagAndTheChargeAreStoredInOneTransaction) {
  auto log = std::make_unique<qvtest::TransactionLog>();
  // Taken before the move below, which empties log; the engine owns the store from then on.
  qvtest::TransactionLog& store = *log;
  // Must come before start(), so that the coins and the menu's own accesses go to this store.
  h.engine().set<qv::SettingsStore>(std::move(log));
  start(1500);
  click("Play");
  click("next");
  click("buycar");
  // Drops the accesses made while the menu was opening and browsing, so those left come from the
  // "YES" click.
  store.clear();
  click("YES");
  int flag = -1, charge = -1;
  for (const auto& a : store.accesses()) {
    if (a.what == "write iscar1Purchased") flag = a.transaction;
    if (a.what == "write TotalCoins") charge = a.transaction;
  }
  // Needed beside the equality below: if neither key were written, both would still be -1 and
  // compare equal.
  EXPECT_GT(flag, 0);
  EXPECT_EQ(charge, flag);
  EXPECT_EQ(stored("iscar1Purchased"), 1);
  EXPECT_EQ(stored("TotalCoins"), 500);
}

TEST_F(Shop, NoStoresNothingAndKeepsTheBuyButton) {
  start(5000);
  click("Play");
  click("next");
  click("buycar");
  click("NO");
  // Asks for the key itself, since a stored 0 would also count as a write.
  EXPECT_FALSE(h.settings().hasKey("iscar1Purchased"));
  EXPECT_EQ(stored("TotalCoins"), 5000);
  EXPECT_TRUE(active("buycar"));
  EXPECT_FALSE(active("play"));
}

TEST_F(Shop, TheTruckSays7000ButCosts6000AndBrowsingWrapsBothWays) {
  // Exactly the charged price: at 7000 the confirmation would not open, and the purchase below
  // ends at 0.
  start(6000);
  click("Play");
  EXPECT_EQ(text("headingText"), "MODEL : Hunter ");
  EXPECT_EQ(text("carPriceDisplayText"), "PRice  :    FREE ");
  EXPECT_TRUE(active("play"));
  click("previous");
  // One step back from 0 gives 5, and "next" from 5 gives 0 again, so the index stays within 0 to
  // 5.
  ASSERT_EQ(carSelection::carIndex, 5);
  EXPECT_TRUE(active("carModel5"));
  EXPECT_FALSE(active("carModel0"));
  EXPECT_EQ(text("headingText"), "MODEL : Truck");
  EXPECT_EQ(text("carSpeedDisplayText"), "Top speed : 280 kmh");
  EXPECT_EQ(text("carPriceDisplayText"), "PRice  :     7000 ");
  click("buycar");
  ASSERT_TRUE(active("BuyPopUp"));
  EXPECT_EQ(text("costText"), " 6000");
  click("YES");
  EXPECT_EQ(stored("TotalCoins"), 0);
  EXPECT_EQ(stored("iscar5Purchased"), 1);
  click("next");
  EXPECT_EQ(carSelection::carIndex, 0);
  EXPECT_EQ(text("headingText"), "MODEL : Hunter ");
}

TEST_F(Shop, BuyOnTheFreeVehicleDoesNothing) {
  start(100);
  click("Play");
  // The buy button is hidden for vehicle 0; the operation itself must still refuse.
  qv::engine().findObjectOfType<carSelection>()->purchasecars();
  h.step();
  // 100 coins are far below the price of vehicle 1, yet the free-coins panel stays closed too: the
  // call ends before the coins matter.
  EXPECT_TRUE(active("CarSelectionPanel"));
  EXPECT_FALSE(active("InAPPMenu"));
  EXPECT_FALSE(active("BuyPopUp"));
}

TEST_F(Shop, PAddsCoinsAndQClearsEveryStoredKey) {
  start(250);
  h.settings().setInt("iscar2Purchased", 1);
  // A key that has nothing to do with the shop, so the empty store after Q shows that more than
  // coins and vehicles is cleared.
  h.settings().setInt("PrivacyPolicyAccepted", 1);
  click("Play");
  key("P");
  EXPECT_EQ(stored("TotalCoins"), 250 + 999999);
  EXPECT_EQ(text("coinsTxt"), "1000249");
  key("Q");
  // The shown "0" is only the text for a missing key; nothing is written back.
  EXPECT_TRUE(h.settings().all().empty());
  EXPECT_EQ(text("coinsTxt"), "0");
  click("next");
  click("next");
  EXPECT_TRUE(active("buycar"));  // vehicle 2 is locked again

  // The next visit of the menu is a first launch for the daily bonus.
  h.engine().loadScene("MainMenu");
  h.step(2);
  EXPECT_TRUE(active("DailyBonusPanel"));
  EXPECT_TRUE(h.settings().hasKey("CurDate3"));
}

TEST_F(Shop, TheFreeCoinsPanelGivesNothingAndLeadsBack) {
  start(0);
  click("Play");
  click("next");
  click("buycar");
  ASSERT_TRUE(active("InAPPMenu"));
  click("Download");
  EXPECT_TRUE(active("InAPPMenu"));
  // "Download" is clicked and the balance stays 0, so the panel cannot pay for the vehicle.
  EXPECT_EQ(stored("TotalCoins"), 0);
  click("BACK");
  EXPECT_FALSE(active("InAPPMenu"));
  EXPECT_TRUE(active("CarSelectionPanel"));
  EXPECT_TRUE(active("buycar"));
  click("buycar");
  ASSERT_TRUE(active("InAPPMenu"));
  key("Escape");
  EXPECT_TRUE(active("CarSelectionPanel"));
  EXPECT_FALSE(active("InAPPMenu"));
}

TEST_F(Shop, ReenteringAfterARunShowsTheSelectedVehicle) {
  // Vehicle 3 is owned, so the right panel shows "play"; a panel stuck on another locked vehicle
  // would show "buycar".
  h.settings().setInt("iscar3Purchased", 1);
  start(0);
  carSelection::carIndex = 3;  // kept from the previous visit
  h.engine().loadScene("MainMenu");
  settle();
  click("Play");
  // The panel would otherwise show vehicle 0 while its button acts for vehicle 3.
  EXPECT_TRUE(active("carModel3"));
  EXPECT_FALSE(active("carModel0"));
  EXPECT_EQ(text("headingText"), "MODEL : Racer-X");
  EXPECT_TRUE(active("play"));
  EXPECT_FALSE(active("buycar"));
}

}  // namespace

namespace {

// One launch of the game on a settings database in `dir`.
struct Launch : qvtest::MenuSceneTest {
  // The store is set in the constructor, before start() can read or write a setting.
  explicit Launch(const std::filesystem::path& dir) { h.engine().set<qv::SettingsStore>(qv::openSqliteSettings(dir)); }
  // testing::Test declares TestBody pure virtual. An empty one lets a Launch be created by hand
  // inside another test, where the framework does not run it.
  void TestBody() override {}
};

TEST(PurchasePersistenceTest, ABoughtVehicleStaysBoughtAfterARestartWhileTheSelectionStartsAtZero) {
  qvtest::TempDir dir;
  {
    // The inner scope destroys the first launch before the second opens the same directory, as a
    // restart would.
    Launch first(dir.path());
    first.start(1000);
    first.click("Play");
    first.click("next");
    first.click("buycar");
    first.click("YES");
    ASSERT_EQ(first.stored("iscar1Purchased"), 1);
  }
  Launch second(dir.path());
  // Without an argument start() writes no coins, so the "0" below is the stored remainder, 1000 -
  // 1000.
  second.start();
  // The first launch left the static index at 1 in this same process, so a new launch has to set
  // it back.
  EXPECT_EQ(carSelection::carIndex, 0);
  EXPECT_EQ(second.text("coinsTxt"), "0");
  second.click("Play");
  second.click("next");
  EXPECT_TRUE(second.active("play"));
  EXPECT_FALSE(second.active("buycar"));
  // The daily bonus remembers the first launch too: no second first-launch offer.
  EXPECT_FALSE(second.active("DailyBonusPanel"));
}

}  // namespace
