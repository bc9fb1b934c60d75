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
    event->add(*other, &Listener::hit);
  }
  void removeOther() {
    calls.push_back(name + " removes");
    event->remove(*other, &Listener::hit);
  }
  void removeSelf() {
    calls.push_back(name + " leaves");
    event->remove(*this, &Listener::removeSelf);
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
  withValue.add(b, &Listener::hitWithValue);
  withValue.add(a, &Listener::hitWithValue);
  withValue.raise(3);
  EXPECT_THAT(calls, ElementsAre("b3", "a3"));
}

TEST_F(Events, EmptyListDoesNothing) {
  ev.raise();
  ev();
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Events, DoubleAddRunsTwiceAndRemoveTakesTheLastOccurrence) {
  ev.add(a, &Listener::hit);
  ev.add(b, &Listener::hit);
  ev.add(a, &Listener::hit);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b", "a"));
  calls.clear();
  ev.remove(a, &Listener::hit);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b"));  // the first "a" stayed in front
  calls.clear();
  ev.remove(c, &Listener::hit);            // never added: nothing happens
  ev.remove(a, &Listener::addOther);  // same owner, another operation
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b"));
}

TEST_F(Events, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  a.event = b.event = c.event = &ev;
  a.other = &c;  // a adds c
  b.other = &a;  // b removes a's plain handler (which has already run)
  ev.add(a, &Listener::addOther);
  ev.add(a, &Listener::hit);
  ev.add(b, &Listener::removeOther);
  ev.add(c, &Listener::removeSelf);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a adds", "a", "b removes", "c leaves"));
  calls.clear();
  ev.raise();  // c's plain handler now runs; a's and c's removals now hold
  EXPECT_THAT(calls, ElementsAre("a adds", "b removes", "c"));
}

TEST_F(Events, RemovalDuringARaiseStillRunsThatHandlerThisTime) {
  b.event = &ev;
  b.other = &c;
  ev.add(b, &Listener::removeOther);
  ev.add(c, &Listener::hit);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("b removes", "c"));
  calls.clear();
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("b removes"));
}

TEST_F(Events, HandlersOfRemovedOwnersAreSkippedAndDropped) {
  auto gone = std::make_unique<Listener>("gone");
  ev.add(a, &Listener::hit);
  ev.add(*gone, &Listener::hit);
  ev.add(b, &Listener::hit);
  gone.reset();
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("a", "b"));
  EXPECT_EQ(ev.size(), 2u);
}

TEST_F(Events, FreeHandlersAreNamedByTheirKey) {
  int key1 = 0, key2 = 0;
  ev.add(&key1, [] { calls.push_back("free1"); });
  ev.add(&key2, [] { calls.push_back("free2"); });
  ev.add(a, &Listener::hit);
  ev.remove(&key1);
  ev.raise();
  EXPECT_THAT(calls, ElementsAre("free2", "a"));
}

}  // namespace
