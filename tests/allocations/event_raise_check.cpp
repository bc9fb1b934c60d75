// Raising an event allocates nothing, also when its handlers bind and unbind
// handlers while it runs.
#include <gtest/gtest.h>

#include "allocations/counting_new.h"
#include "platform/core/event.h"

namespace {

// Each raise, the one of the pair that is bound hands over to its partner.
struct Relay : qv::Object {
  qv::Event<int>* event = nullptr;
  Relay* partner = nullptr;
  int runs = 0;
  void handOver(int) {
    ++runs;
    event->unbind<&Relay::handOver>(*this);
    event->bind<&Relay::handOver>(*partner);
  }
  void count(int) { ++runs; }
};

TEST(EventRaise, AllocatesNothingWhileHandlersChangeTheList) {
  qv::Event<int> ev;
  Relay first, second, steady;
  first.event = second.event = &ev;
  first.partner = &second;
  second.partner = &first;
  ev.bind<&Relay::count>(steady);
  ev.bind<&Relay::handOver>(first);
  int freeRuns = 0;
  const unsigned long long beforeAdd = qvtest::allocationsSoFar();
  ev.add(&freeRuns, [&freeRuns](int) { ++freeRuns; });
  ASSERT_GT(qvtest::allocationsSoFar(), beforeAdd) << "the counter counts nothing, so no check here would fail";
  for (int i = 0; i < 4; ++i) ev.raise(i);  // the list has found its room

  constexpr int kRaises = 1000;
  const unsigned long long before = qvtest::allocationsSoFar();
  for (int i = 0; i < kRaises; ++i) ev.raise(i);
  EXPECT_EQ(qvtest::allocationsSoFar() - before, 0u);
  EXPECT_EQ(first.runs + second.runs, kRaises + 4);
  EXPECT_EQ(steady.runs, kRaises + 4);
  EXPECT_EQ(freeRuns, kRaises + 4);
}

}  // namespace
