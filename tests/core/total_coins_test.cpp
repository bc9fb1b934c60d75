// The coin wallet: the stored balance is the truth, with no bounds and a 32-bit wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "core/total_coins.h"
#include "support/harness.h"
#include "support/transaction_log.h"

namespace {

// Runs one wallet with a text display. The scene builder fills in wallet and text when the scene
// starts, so both are null until startWith has run, and the scene owns what they point to.
class WalletTest : public ::testing::Test {
 protected:
  WalletTest() {
    h.addScene("Wallet", [this](qv::Engine& e) {
      auto& o = e.createObject("CoinDisplay");
      text = &o.addComponent<qv::TextMesh>();
      wallet = &o.addComponent<TotalCoins>();
      wallet->coinsTxt = qv::Ref<qv::TextMesh>(text);
    });
  }
  // An empty optional leaves the key unwritten, as on a first launch. The balance is stored before
  // the scene starts, because the wallet picks it up from the store as it comes up.
  void startWith(std::optional<int> stored) {
    if (stored) h.settings().setInt("TotalCoins", *stored);
    h.start("Wallet");
    h.step();
  }
  qvtest::Harness h;
  TotalCoins* wallet = nullptr;
  qv::TextMesh* text = nullptr;
};

TEST_F(WalletTest, StartsFromTheStoredBalanceAndTakesOverTheSharedInstance) {
  startWith(std::nullopt);
  EXPECT_EQ(TotalCoins::staticInstance.get(), wallet);
  EXPECT_EQ(wallet->totalCoins, 0);
  EXPECT_EQ(text->text, "0");
}

TEST(WalletArithmeticTest, AddAndDeductWriteThroughWithoutBounds) {
  struct Case {
    const char* what;
    std::optional<int> stored;
    bool add;
    int coins;
    int expected;
    const char* shown;
  } cases[] = {
      {"add on a balance", 1000, true, 350, 1350, "1350"},
      {"add on a first launch", std::nullopt, true, 200, 200, "200"},
      {"deduct beyond the balance", 4000, false, 6000, -2000, "-2000"},
      {"add wraps at the top", INT_MAX, true, 1, INT_MIN, "-2147483648"},
      {"deduct wraps at the bottom", INT_MIN, false, 1, INT_MAX, "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::Harness local;
    // This wallet gets no coinsTxt, so the cases also cover changing the balance without a
    // display.
    local.addScene("Wallet", [](qv::Engine& e) { e.createObject("w").addComponent<TotalCoins>(); });
    if (c.stored) local.settings().setInt("TotalCoins", *c.stored);
    local.start("Wallet");
    local.step();
    auto* w = TotalCoins::staticInstance.get();
    ASSERT_NE(w, nullptr);
    if (c.add)
      w->AddCoins(c.coins);
    else
      w->deductCoins(c.coins);
    // The fallback 12345 matches no expected balance, so a key that was never written cannot pass.
    EXPECT_EQ(local.settings().getInt("TotalCoins", 12345), c.expected);
    EXPECT_EQ(w->totalCoins, c.expected);
    EXPECT_EQ(std::to_string(w->totalCoins), c.shown);
  }
}

// Two game processes pressing P at once each read, add and wrote back, and one process's coins
// vanished: the read and the write of one change are one transaction of the store.
TEST(WalletTransactionTest, EachAddAndDeductReadsAndWritesInsideOneTransaction) {
  qvtest::Harness local;
  auto log = std::make_unique<qvtest::TransactionLog>();
  // Taken before the move: ownership passes to the engine, but the log stays at the same address,
  // so the reference remains usable while the engine keeps it.
  qvtest::TransactionLog& store = *log;
  local.engine().set<qv::SettingsStore>(std::move(log));
  local.addScene("Wallet", [](qv::Engine& e) { e.createObject("w").addComponent<TotalCoins>(); });
  local.start("Wallet");
  local.step();
  // Drops the accesses made while the scene started, so that a[0] is the first one AddCoins makes.
  store.clear();
  TotalCoins::staticInstance.get()->AddCoins(999999);
  TotalCoins::staticInstance.get()->deductCoins(1000);
  const auto& a = store.accesses();
  ASSERT_GE(a.size(), 4u);
  EXPECT_EQ(a[0].what, "read TotalCoins");
  EXPECT_EQ(a[1].what, "write TotalCoins");
  EXPECT_NE(a[0].transaction, 0);
  EXPECT_EQ(a[1].transaction, a[0].transaction);
  // The search begins after the first pair, so extra reads before deductCoins' write are allowed.
  // Since it cannot start before index 2, second - 1 is a valid element.
  const auto second = std::find_if(a.begin() + 2, a.end(), [](const auto& x) { return x.what == "write TotalCoins"; });
  ASSERT_NE(second, a.end());
  EXPECT_NE(second->transaction, 0);
  EXPECT_NE(second->transaction, a[0].transaction);
  EXPECT_EQ((second - 1)->what, "read TotalCoins");
  EXPECT_EQ((second - 1)->transaction, second->transaction);
  // 0 + 999999 - 1000: the second change built on the first.
  EXPECT_EQ(store.getInt("TotalCoins"), 998999);
}

TEST_F(WalletTest, ClearDeletesEveryStoredKey) {
  // Keys other than the balance, to show that ClearCoins empties the whole store.
  h.settings().setInt("iscar3Purchased", 1);
  h.settings().setString("CurDate3", "-8592549220854775808");
  h.settings().setInt("PrivacyPolicyAccepted", 1);
  startWith(5000);
  wallet->ClearCoins();
  EXPECT_TRUE(h.settings().all().empty());
  EXPECT_EQ(wallet->totalCoins, 0);
  EXPECT_EQ(text->text, "0");
}

TEST_F(WalletTest, AChangeMadeElsewhereShowsOnlyAtTheNextRefresh) {
  startWith(100);
  h.settings().setInt("TotalCoins", 137);  // the end-of-run screen writes the key directly
  // Five frames pass and the text stays at 100, so the wallet does not poll the store; UpdateCoins
  // makes it read again.
  h.step(5);
  EXPECT_EQ(text->text, "100");
  wallet->UpdateCoins();
  EXPECT_EQ(text->text, "137");
}

}  // namespace
