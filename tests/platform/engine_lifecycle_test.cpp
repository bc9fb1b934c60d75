/*
 * Checks that an engine can be constructed and starts with zero live objects.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {
TEST(Smoke, Builds) { qv::Engine e; EXPECT_EQ(e.liveObjectCount(), 0u); }
}
