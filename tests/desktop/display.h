// A display for the window tests: the one the session has, else a private
// Xvfb started for this test process (and stopped when it ends).
#pragma once

#include <string>

namespace qvtest {

// True when a window can be opened; `why` says what is missing otherwise.
bool ensureDisplay(std::string& why);

}  // namespace qvtest

// Skips the current test when no window can be opened.
#define QV_REQUIRE_DISPLAY()                                    \
  do {                                                          \
    std::string qvWhy_;                                         \
    if (!qvtest::ensureDisplay(qvWhy_)) GTEST_SKIP() << qvWhy_; \
  } while (0)
