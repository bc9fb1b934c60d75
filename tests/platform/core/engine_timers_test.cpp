// Scheduled calls and messages by operation name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/engine_probe.h"
#include "support/harness.h"

namespace {

using qvtest::addProbe;
using qvtest::Journal;
using qvtest::LogCapture;
using qvtest::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Declares no operations, so a message passes it by.
struct Mute : qv::Behaviour<Mute> {};

// A scene with one started probe "p" on object "O".
class Timers : public ::testing::Test {
 protected:
  // The first frame is run here, which gets start out of the way. Each test therefore begins with
  // one update line of p already in the journal.
  void SetUp() override {
    h.addScene("S", [&](qv::Engine& e) {
      o = &e.createObject("O");
      p = &addProbe(*o, j, "p");
    });
    h.start("S");
    h.step(1);
  }
  // Counts by journal line, so it covers operations that keep no counter of their own, and ignores
  // probes with another id.
  int count(std::string_view op) const { return j.count("p:" + std::string(op)); }
  qvtest::Harness h;
  Journal j;
  qv::GameObject* o = nullptr;
  Probe* p = nullptr;
};

TEST_F(Timers, InvokeRunsOnceWhenDue) {
  p->invoke("Ping", 0.5f);
  EXPECT_TRUE(p->isInvoking("Ping"));
  // Stops just short of the due time; the next 0.1 seconds bring the total to 0.55 and carry it
  // past 0.5.
  h.seconds(0.45f);
  EXPECT_EQ(p->pings, 0);
  h.seconds(0.1f);
  EXPECT_EQ(p->pings, 1);
  EXPECT_FALSE(p->isInvoking("Ping"));
  h.seconds(2);
  EXPECT_EQ(p->pings, 1);
}

struct RepeatCase {
  float delay, period, seconds;
  int calls;
};
void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << "delay " << c.delay << " period " << c.period << " for " << c.seconds << " s";
}

class Repeating : public Timers, public ::testing::WithParamInterface<RepeatCase> {};

// Calls fall due at delay + n * period, for n from 0. In the last case these are 0.005, 0.015 and
// so on up to 0.995, which makes 100 calls in one second: calls that share a frame are all made
// up, none skipped. The time spans end between two due times, so rounding cannot change a count.
TEST_P(Repeating, CallsAtItsPeriod) {
  const RepeatCase c = GetParam();
  p->invokeRepeating("Ping", c.delay, c.period);
  h.seconds(c.seconds);
  EXPECT_EQ(p->pings, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Periods, Repeating,
                         ::testing::Values(RepeatCase{0.25f, 0.5f, 10, 20},  // 0.25, 0.75, ... 9.75
                                           RepeatCase{0.0f, 1.0f, 3.5f, 4},  // now, 1, 2, 3
                                           RepeatCase{2.0f, 1.0f, 1.5f, 0},  // not yet due
                                           // Shorter than a frame: several calls in one frame.
                                           RepeatCase{0.005f, 0.01f, 1.0f, 100}));

TEST_F(Timers, ScheduledCallsStandStillAtTimeScaleZero) {
  p->invoke("Pong", 1.0f);
  p->invokeRepeating("Ping", 0.1f, 0.2f);  // 0.1, 0.3, 0.5, ...
  // Game time 0.4 covers the calls at 0.1 and 0.3.
  h.seconds(0.4f);
  EXPECT_EQ(p->pings, 2);
  h.engine().setTimeScale(0);
  h.seconds(5);
  EXPECT_EQ(p->pings, 2);
  EXPECT_EQ(count("Pong"), 0);
  h.engine().setTimeScale(1);
  // From 0.4 to 1.05 come the calls at 0.5, 0.7 and 0.9, which makes five, and Pong at 1.0. The
  // pause neither lost a call nor piled any up.
  h.seconds(0.65f);  // game time 1.05
  EXPECT_EQ(p->pings, 5);
  EXPECT_EQ(count("Pong"), 1);
}

TEST_F(Timers, DueCallsRunInOrderOfDueTimeThenOfScheduling) {
  // All three fall due within the next frame.
  p->invoke("Pong", 0.012f);
  // Scheduled second but due first. Pong and Add share the due time 0.012, and there the order of
  // scheduling decides.
  p->invoke("Ping", 0.005f);
  // Add takes a number and none is given here; it is called all the same.
  p->invoke("Add", 0.012f);
  j.take();
  h.step(1);
  // The journal also holds the frame's own callbacks, so only the scheduled operations are picked
  // out.
  std::vector<std::string> calls;
  for (auto& l : j.of("p"))
    if (l == "Ping" || l == "Pong" || l == "Add") calls.push_back(l);
  EXPECT_THAT(calls, ElementsAre("Ping", "Pong", "Add"));
}

TEST_F(Timers, CancelAllOrByName) {
  p->invokeRepeating("Ping", 0, 0.1f);
  p->invokeRepeating("Pong", 0, 0.1f);
  // A second entry under the same name, which has already run by the time of the first check;
  // after that it is the repeating one that keeps Pong scheduled.
  p->invoke("Pong", 0.05f);
  h.seconds(0.25f);
  const int pongs = count("Pong");
  p->cancelInvoke("Ping");
  EXPECT_FALSE(p->isInvoking("Ping"));
  EXPECT_TRUE(p->isInvoking("Pong"));
  const int pings = p->pings;
  h.seconds(0.5f);
  EXPECT_EQ(p->pings, pings);
  // Cancelling one name leaves the others running. The exact number of calls does not matter here,
  // only that it grew.
  EXPECT_GT(count("Pong"), pongs);
  // Without a name, everything scheduled on the component goes.
  p->cancelInvoke();
  EXPECT_FALSE(p->isInvoking("Pong"));
  const int after = count("Pong");
  h.seconds(1);
  EXPECT_EQ(count("Pong"), after);
}

TEST_F(Timers, CallsOnARemovedComponentAreDropped) {
  p->invokeRepeating("Ping", 0.1f, 0.1f);
  // The removal is complete when the next frame ends, before the first Ping at 0.1. The entry left
  // behind must not reach the removed probe.
  h.engine().destroy(*o);
  h.seconds(1);
  EXPECT_EQ(j.count("p:Ping"), 0);
}

TEST_F(Timers, UnknownOperationIsALoggedErrorNotACrash) {
  LogCapture log;
  p->invoke("NoSuchOp", 0.1f);
  p->invokeRepeating("AlsoMissing", 0, 1);
  // A direct call reports failure at once through its result, besides the log.
  EXPECT_FALSE(h.engine().call(*p, "StillMissing"));
  h.seconds(1);
  EXPECT_TRUE(log.contains("NoSuchOp"));
  EXPECT_TRUE(log.contains("AlsoMissing"));
  EXPECT_TRUE(log.contains("StillMissing"));
  EXPECT_FALSE(p->isInvoking("NoSuchOp"));
}

TEST_F(Timers, AFailingCallIsLoggedWithItsNameAndTheFrameGoesOn) {
  LogCapture log;
  // Scheduling from inside the call moves the schedule's storage before the throw.
  p->hook = [](Probe& self, std::string_view w) {
    // Fail writes its note, and so runs this hook, before it throws. The calls scheduled here are
    // due in 10 seconds and play no part in the frame.
    if (w == "Fail")
      for (int i = 0; i < 64; ++i) self.invoke("Pong", 10);
  };
  p->invoke("Fail", 0);
  // Due together with Fail but scheduled after it, so it runs only if the exception is caught
  // around the single call and not around the whole pass.
  p->invoke("Ping", 0);
  h.step(1);
  EXPECT_TRUE(log.contains("Fail"));
  EXPECT_TRUE(log.contains("deliberate"));
  EXPECT_EQ(p->pings, 1);
  // One update from SetUp and one from this frame, which went on after the failure.
  EXPECT_EQ(count("update"), 2);
}

// What a due call does to the schedule takes effect at once, without losing or
// repeating any call: each case's Ping (due this frame, before Pong) acts.
struct DueChangeCase {
  const char* name;
  std::function<void(Probe&)> schedule;
  std::function<void(Probe&)> onPing;
  int pingsThen, pongsThen;  // after the first frame
  int pongsNext;             // after the second
};
void PrintTo(const DueChangeCase& c, std::ostream* os) { *os << c.name; }

class DueCallChanges : public Timers, public ::testing::WithParamInterface<DueChangeCase> {};

TEST_P(DueCallChanges, TakeEffectAtOnce) {
  const DueChangeCase& c = GetParam();
  // The hook runs inside Ping, so onPing changes the schedule while the pass over the due calls is
  // still under way.
  p->hook = [&](Probe& self, std::string_view w) {
    if (w == "Ping") c.onPing(self);
  };
  c.schedule(*p);
  h.step(1);
  EXPECT_EQ(p->pings, c.pingsThen);
  EXPECT_EQ(count("Pong"), c.pongsThen);
  h.step(1);
  // The journal is not emptied between the frames, so pongsNext is the total after both and not
  // the number in the second alone.
  EXPECT_EQ(count("Pong"), c.pongsNext);
}

// In the first case Ping at 0.001 cancels Pong at 0.002, though both are due in the same frame. In
// the second, Pong is asked for with no delay and still waits one frame: 0, then 1. In the third,
// a period of 0.001 makes Ping due more than a dozen times in the frame, but it runs once.
INSTANTIATE_TEST_SUITE_P(
    All, DueCallChanges,
    ::testing::Values(
        DueChangeCase{"CancelsALaterDueCall",
                      [](Probe& q) {
                        q.invoke("Ping", 0.001f);
                        q.invoke("Pong", 0.002f);
                      },
                      [](Probe& q) { q.cancelInvoke("Pong"); }, 1, 0, 0},
        // Not in this frame's pass, which would let a call that schedules itself never end.
        DueChangeCase{"SchedulesWithoutDelay", [](Probe& q) { q.invoke("Ping", 0); },
                      [](Probe& q) { q.invoke("Pong", 0); }, 1, 0, 1},
        // Due many times in this frame, it is not put back once cancelled.
        DueChangeCase{"CancelsItselfWhileRepeating", [](Probe& q) { q.invokeRepeating("Ping", 0, 0.001f); },
                      [](Probe& q) { q.cancelInvoke("Ping"); }, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timers, SendMessageReachesEveryComponentWithTheOperation) {
  // A second probe on the same object, with its own id, so count still covers only p.
  Probe& second = addProbe(*o, j, "q");
  o->addComponent<Mute>();  // no operations at all
  LogCapture log;
  EXPECT_TRUE(h.engine().sendMessage(*o, "Ping"));
  EXPECT_EQ(p->pings, 1);
  EXPECT_EQ(second.pings, 1);
  // The number is passed on to each receiver, so both totals become 2.5.
  EXPECT_TRUE(h.engine().sendMessage(*o, "Add", 2.5f));
  EXPECT_FLOAT_EQ(p->total, 2.5f);
  EXPECT_FLOAT_EQ(second.total, 2.5f);
  EXPECT_THAT(log.lines(), IsEmpty());
}

struct MessageCase {
  const char* name;
  bool requireReceiver;
  bool active;
  bool logged;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class SendMessageWithoutReceiver : public Timers, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SendMessageWithoutReceiver, LogsOnlyWhenAReceiverIsRequired) {
  const MessageCase c = GetParam();
  o->setActive(c.active);
  LogCapture log;
  const char* op = c.active ? "NoSuchOp" : "Ping";  // an inactive object receives nothing
  // The result is false in all four cases; requireReceiver decides only whether the failure is
  // logged. The nullopt stands for no argument.
  EXPECT_FALSE(h.engine().sendMessage(*o, op, std::nullopt, c.requireReceiver));
  EXPECT_EQ(p->pings, 0);
  EXPECT_EQ(log.contains(op), c.logged);
}

// The active cases ask for an operation p lacks. The inactive ones ask for Ping, which p has, so
// there the failure comes from the inactive object alone.
INSTANTIATE_TEST_SUITE_P(All, SendMessageWithoutReceiver,
                         ::testing::Values(MessageCase{"NotRequired", false, true, false},
                                           MessageCase{"Required", true, true, true},
                                           MessageCase{"InactiveNotRequired", false, false, false},
                                           MessageCase{"InactiveRequired", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
