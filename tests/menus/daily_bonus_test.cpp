// The daily bonus across calendar days, and with a missing or damaged "CurDate3".
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/total_coins.h"
#include "menus/daily_bonus_controller.h"
#include "menus/packed_date.h"
#include "platform/core/clock.h"
#include "support/harness.h"

namespace {

// Checks on which clock moments the daily bonus is offered, what is left under the visit key, and
// how the amount reaches the wallet. A Visit builds a small menu scene on a harness and starts it
// at once, so the clock and the stored values must be set before the Visit is made. The scene
// builder writes the new objects back into the Visit, which lets the same Visit follow a reload.
// Expected dates go through packed_date::write, the same packing that the seeded ones use.
qv::DateTime at(const char* iso) {
  qv::DateTime t;
  EXPECT_TRUE(qv::parseIso8601(iso, t)) << iso;
  return t;
}

// One visit of the main menu: a wallet, the bonus panel and its controller.
struct Visit {
  explicit Visit(qvtest::Harness& h) {
    // The builder holds this pointer and runs again when the scene is reloaded, so the Visit must
    // stay alive and in place while its harness loads scenes. The panel is hidden here, so
    // offered() is true only once something has shown it.
    h.addScene("MainMenu", [this](qv::Engine& e) {
      e.createObject("wallet").addComponent<TotalCoins>();
      auto& panel = e.createObject("DailyBonusPanel");
      label = &e.createObject("labelBonus").addComponent<qv::Label>();
      panel.setActive(false);
      auto& c = e.createObject("DailyBonus").addComponent<Daily_Bonus_Controller>();
      c.dailyBonus = qv::Ref<qv::GameObject>(&panel);
      c.labelBonus = qv::Ref<qv::Label>(label);
      controller = &c;
      this->panel = &panel;
    });
    h.start("MainMenu");
    h.step();
  }
  [[nodiscard]] bool offered() const { return panel->activeSelf(); }
  Daily_Bonus_Controller* controller = nullptr;
  qv::GameObject* panel = nullptr;
  qv::Label* label = nullptr;
};

std::string stored(qvtest::Harness& h) { return h.settings().getString(Daily_Bonus_Controller::kKey); }

TEST(DailyBonusTest, FirstLaunchOffersAnAmountFrom200To500AndStoresTheVisit) {
  // Both start outside 200 to 500, so the first draw replaces them.
  int low = 1000, high = 0;
  for (unsigned long long seed = 1; seed <= 200; ++seed) {
    qvtest::Harness h(seed);
    h.clock().set(at("2026-12-23T10:00:00+01:00"));
    Visit v(h);
    ASSERT_TRUE(v.offered());
    const int coins = v.controller->bonusCoin;
    low = std::min(low, coins);
    high = std::max(high, coins);
    EXPECT_EQ(v.label->text, std::to_string(coins) + " Coins");
    EXPECT_EQ(stored(h), packed_date::write(h.clock().now()));
  }
  EXPECT_GE(low, 200);
  EXPECT_LE(high, 500);
  // With an even draw, 30 of the 301 amounts lie below 230, and 200 draws miss them with a chance
  // of about 0.9^200, under one in a billion. The fixed seeds make the outcome repeatable.
  EXPECT_LT(low, 230);  // the whole range is drawn from, both ends included
  EXPECT_GT(high, 470);
}

TEST(DailyBonusTest, OnePerCalendarDay) {
  struct Case {
    const char* what;
    const char* previous;
    const char* now;
    bool offered;
  } cases[] = {
      {"same day, later", "2026-12-23T08:00:00+01:00", "2026-12-23T21:00:00+01:00", false},
      {"23:59 then 00:01", "2026-12-23T23:59:00+01:00", "2026-12-24T00:01:00+01:00", true},
      {"almost 24 hours, same day", "2026-12-23T00:00:30+01:00", "2026-12-23T23:59:30+01:00", false},
      {"a week away", "2026-12-16T12:00:00+01:00", "2026-12-23T12:00:00+01:00", true},
      {"clock set back a day", "2026-12-23T12:00:00+01:00", "2026-12-22T12:00:00+01:00", false},
      {"a new day in the player's zone, not in UTC", "2026-12-23T22:00:00-05:00", "2026-12-24T00:30:00-05:00", true},
      {"centuries away", "1601-01-01T00:00:00Z", "2026-12-23T12:00:00Z", true},
  };
  // The zone row runs from 03:00 to 05:30 UTC, both on 24 December, so comparing UTC days would
  // refuse it, while the player's own date moves from 23 to 24. The almost-24-hours row spans 23
  // hours 59 minutes and still gives nothing, so elapsed time does not decide either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::Harness h;
    h.settings().setString(Daily_Bonus_Controller::kKey, packed_date::write(at(c.previous)));
    h.clock().set(at(c.now));
    Visit v(h);
    EXPECT_EQ(v.offered(), c.offered);
    // Every visit moves the stored moment to now, answered or not (a clock set
    // back stores the earlier date too).
    EXPECT_EQ(stored(h), packed_date::write(at(c.now)));
  }
}

TEST(DailyBonusTest, OkBanksTheShownAmountOnceAndTheNextVisitThatDayOffersNothing) {
  qvtest::Harness h(42);
  h.settings().setInt("TotalCoins", 1000);
  h.clock().set(at("2026-12-23T09:00:00+00:00"));
  Visit v(h);
  ASSERT_TRUE(v.offered());
  // Read before the click, so the banked sum is compared with the amount that was on offer.
  const int bonus = v.controller->bonusCoin;
  v.controller->Clicked_Bonus_Button_Ok();
  EXPECT_FALSE(v.offered());
  EXPECT_EQ(h.settings().getInt("TotalCoins"), 1000 + bonus);

  // Back from a run the same evening: the builder runs again and points v at the new panel.
  h.clock().set(at("2026-12-23T18:00:00+00:00"));
  h.engine().loadScene("MainMenu");
  h.step(2);
  EXPECT_FALSE(v.offered());
  EXPECT_EQ(h.settings().getInt("TotalCoins"), 1000 + bonus);
}

TEST(DailyBonusTest, AMissingOrDamagedVisitIsAFirstLaunch) {
  struct Case {
    const char* what;
    // nullopt leaves the key out, while an empty string stores the key without text.
    std::optional<std::string> text;
    // Puts the integer 5 under the key; text stays nullopt in that row so that nothing is written
    // twice.
    bool storeAsInt = false;
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"not a number", std::string("yesterday")},
      {"a number that is no packed date", std::string("630822816000000000")},
      {"trailing garbage", packed_date::write(at("2026-12-22T10:00:00Z")) + "0x"},
      {"past the last calendar day", std::string("-4611686018427387905")},
      {"stored with another type", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::Harness h;
    if (c.text) h.settings().setString(Daily_Bonus_Controller::kKey, *c.text);
    if (c.storeAsInt) h.settings().setInt(Daily_Bonus_Controller::kKey, 5);
    h.clock().set(at("2026-12-23T10:00:00Z"));
    Visit v(h);
    EXPECT_TRUE(v.offered());
    EXPECT_EQ(stored(h), packed_date::write(at("2026-12-23T10:00:00Z")));
  }
}

}  // namespace
