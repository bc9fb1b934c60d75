// qv::Event: order of handlers, changes while raising, and owners that are gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/event.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> calls;

struct Listener : qv::Object {
  explicit Listener(std::string n) : name(std::move(n)) {}
  std::string name;
  qv::Event<>* event = nullptr;
  Listener* other = nullptr;
  void hit() { calls.push_back(name); }
  void hitWithValue(int v) { calls.push_back(name + std::to_string(v)); }
  void addOther() {
    calls.push_back(name + " adds");
    event->bind<&Listener::hit>(*other);
  }
  void removeOther() {
    calls.push_back(name + " removes");
    event->unbind<&Listener::hit>(*other);
  }
  void removeSelf() {
    calls.push_back(name + " leaves");
    event->unbind<&Listener::removeSelf>(*this);
  }
};

class Events : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Listener a{"a"}, b{"b"}, c{"c"};
  qv::Event<> ev;
};

TEST_F(Events, RunInOrderOfAddingWithArguments) {
  qv::Event<int> withValue;
  withValue.bind<&Listener::hitWithValue>(b);
  withValue.bind<&Listener::hitWithValue>(a);
  withValue.raise(3);
  EXPECT_THAT(calls, ElementsAre("b3", "a3"));
}

TEST_F(Events, EmptyListDoesNothing) {
  ev.raise();
  ev();
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Events, DoubleAddRunsTwiceAndRemoveTakesTheLastOccurrence) {
  ev.bind<&Listener::hit>(a);
  ev.bind<&Listener::hit>(b);
  ev.bind<&Listener::hit>(a);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b", "a"));
  calls.clear();
  ev.unbind<&Listener::hit>(a);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b"));  // the first "a" stayed in front
  calls.clear();
  ev.unbind<&Listener::hit>(c);            // never added: nothing happens
  ev.unbind<&Listener::addOther>(a);  // same owner, another operation
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b"));
}

TEST_F(Events, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  a.event = b.event = c.event = &ev;
  a.other = &c;  // a adds c
  b.other = &a;  // b removes a's plain handler (which has already run)
  ev.bind<&Listener::addOther>(a);
  ev.bind<&Listener::hit>(a);
  ev.bind<&Listener::removeOther>(b);
  ev.bind<&Listener::removeSelf>(c);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a adds", "a", "b removes", "c leaves"));
  calls.clear();
  ev.raise();  // c's plain handler now runs; a's and c's removals now hold
  EXPECT_THAT(calls, ElementsAre("a adds", "b removes", "c"));
}

TEST_F(Events, RemovalDuringARaiseStillRunsThatHandlerThisTime) {
  b.event = &ev;
  b.other = &c;
  ev.bind<&Listener::removeOther>(b);
  ev.bind<&Listener::hit>(c);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("b removes", "c"));
  calls.clear();
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("b removes"));
}

TEST_F(Events, HandlersOfRemovedOwnersAreSkippedAndDropped) {
  auto gone = std::make_unique<Listener>("gone");
  ev.bind<&Listener::hit>(a);
  ev.bind<&Listener::hit>(*gone);
  ev.bind<&Listener::hit>(b);
  gone.reset();
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b"));
  EXPECT_EQ(ev.size(), 2u);
}

TEST_F(Events, HandlersAddedDuringARaiseMayMoveTheListUnderTheRunningOne) {
  // The running handler adds enough to make the list move, then reads its own
  // captures and the event goes on with the handlers that were there.
  std::string said = "free";
  ev.add(&said, [&] {
    for (int i = 0; i < 64; ++i) ev.bind<&Listener::hit>(c);
    calls.push_back(said);
  });
  a.event = &ev;
  a.other = &b;
  ev.bind<&Listener::addOther>(a);
  ev.bind<&Listener::hit>(b);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("free", "a adds", "b"));
  EXPECT_EQ(ev.size(), 3u + 64u + 1u);
}

TEST_F(Events, FreeHandlersAreNamedByTheirKey) {
  int key1 = 0, key2 = 0;
  ev.add(&key1, [] { calls.push_back("free1"); });
  ev.add(&key2, [] { calls.push_back("free2"); });
  ev.bind<&Listener::hit>(a);
  ev.remove(&key1);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("free2", "a"));
}

}  // namespace
