// The game's host activity calls: each goes through the bridge afresh, and every bridge
// failure reaches the caller.
#include "core/host_activity.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/desktop_host_activity.h"
#include "support/harness.h"

namespace {

using qv::JavaValue;

class HostActivityTest : public ::testing::Test {
 protected:
  qv::JavaBridge& bridge() { return qv::service<qv::JavaBridge>(); }

  // Registers the activity class with "ctx" set to `ctx`.
  void registerActivity(JavaValue ctx) {
    // A fresh class table is built per call, and registering it under the same name replaces the
    // earlier one, so a test can swap its host midway.
    auto cls = std::make_shared<qv::FieldTableClass>();
    cls->define("ctx", std::move(ctx));
    bridge().registerClass(HostActivity::kClassName, cls);
  }

  qvtest::Harness h_;
};

TEST_F(HostActivityTest, ReachesTheDesktopStandInWithTypedArguments) {
  auto host = qv::DesktopHostActivity::install(bridge(), h_.dataDir());
  EXPECT_FALSE(HostActivity::isLogin());
  HostActivity::onSignInButtonClicked();
  EXPECT_TRUE(HostActivity::isLogin());
  HostActivity::submitScoreOnGBoard(480, "Best Score");
  HostActivity::onShowLeaderboardsRequested();
  HostActivity::hideSplashView();
  EXPECT_EQ(HostActivity::ShareOption("Try Quorvane"), "");
  // Compared in order and with argument types: the score must arrive as the int 480, and isLogin
  // appears twice because it is asked before and after the sign-in.
  const std::vector<qv::HostCall> expected{
      {"isLogin", {}},
      {"onSignInButtonClicked", {}},
      {"isLogin", {}},
      {"submitScoreOnGBoard", {480, std::string("Best Score")}},
      {"onShowLeaderboardsRequested", {}},
      {"hideSplashView", {}},
      {"ShareOption", {std::string("Try Quorvane")}},
  };
  EXPECT_EQ(host->calls(), expected);
  EXPECT_EQ(host->leaderboards().at("Best Score"), 480);
}

TEST_F(HostActivityTest, LooksTheActivityUpAgainAtEveryCallAndKeepsNoReference) {
  auto first = std::make_shared<qv::MethodTableObject>();
  first->define("isLogin", [](const std::vector<JavaValue>&) { return JavaValue(false); });
  registerActivity(JavaValue(qv::JavaObjectPtr(first)));
  // Taken after registration, so it already includes the reference held through "ctx"; an
  // unchanged count after the call means the call kept none of its own.
  const long uses = first.use_count();
  EXPECT_FALSE(HostActivity::isLogin());
  EXPECT_EQ(first.use_count(), uses);

  // Answers true where the first host answered false, so a cached activity would show up as a
  // stale false.
  auto second = std::make_shared<qv::MethodTableObject>();
  second->define("isLogin", [](const std::vector<JavaValue>&) { return JavaValue(true); });
  registerActivity(JavaValue(qv::JavaObjectPtr(second)));
  EXPECT_TRUE(HostActivity::isLogin());
}

TEST_F(HostActivityTest, BridgeFailuresReachTheCaller) {
  // No class registered.
  EXPECT_THROW(HostActivity::isLogin(), qv::JavaError);
  // A call that returns nothing must still throw; otherwise a lost score would go unnoticed.
  EXPECT_THROW(HostActivity::submitScoreOnGBoard(1, "Best Score"), qv::JavaError);

  // The class without a "ctx" field.
  bridge().registerClass(HostActivity::kClassName, std::make_shared<qv::FieldTableClass>());
  EXPECT_THROW(HostActivity::hideSplashView(), qv::JavaError);

  // "ctx" still null: the activity has not been created yet.
  registerActivity(JavaValue());
  // A field that exists but holds null gets past the field lookup and must fail when the method is
  // called on it.
  EXPECT_THROW(HostActivity::onSignInButtonClicked(), qv::JavaError);

  // An activity without the method, or answering with the wrong type.
  auto partial = std::make_shared<qv::MethodTableObject>();
  // The int 1 is not converted to true: isLogin expects a boolean and throws on any other type.
  // The leaderboard call fails earlier, as this table has no such method.
  partial->define("isLogin", [](const std::vector<JavaValue>&) { return JavaValue(1); });
  registerActivity(JavaValue(qv::JavaObjectPtr(partial)));
  EXPECT_THROW(HostActivity::onShowLeaderboardsRequested(), qv::JavaError);
  EXPECT_THROW(HostActivity::isLogin(), qv::JavaError);
}

TEST_F(HostActivityTest, AWrongArgumentTypeAtTheHostIsAJavaError) {
  // A host whose method takes a long where the game passes an int.
  auto strict = std::make_shared<qv::MethodTableObject>();
  // Argument 0 arrives as the int 10, so reading it as a string fails inside the host's own
  // method, and that error must travel back through the bridge to the caller.
  strict->define("submitScoreOnGBoard", [](const std::vector<JavaValue>& args) {
    (void)qv::javaString(args.at(0));
    return JavaValue();
  });
  registerActivity(JavaValue(qv::JavaObjectPtr(strict)));
  EXPECT_THROW(HostActivity::submitScoreOnGBoard(10, "Best Score"), qv::JavaError);
}

// Unlike a null "ctx", a null answer is no error here: the caller gets an empty string.
TEST_F(HostActivityTest, ANullShareAnswerReadsAsEmpty) {
  auto host = std::make_shared<qv::MethodTableObject>();
  host->define("ShareOption", [](const std::vector<JavaValue>&) { return JavaValue(); });
  registerActivity(JavaValue(qv::JavaObjectPtr(host)));
  EXPECT_EQ(HostActivity::ShareOption("hi"), "");
}

}  // namespace
