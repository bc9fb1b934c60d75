// The start-up scene as the game builds it: consent on the first start, straight to
// the menu afterwards, and the ad prompts riding along into the menu.
#include <gtest/gtest.h>

#include "ads/ad_engine.h"
#include "content/content.h"
#include "platform/core/engine.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/widgets/widget_system.h"
#include "shell/orvelta_engine.h"
#include "support/harness.h"

namespace {

// Boots the registered content from scene 0 and checks where the player lands, depending on
// whether a consent setting is already stored. SetUp installs the call-recording host activity
// before the content is registered, and a test must write its settings before boot(), which starts
// the engine and runs the first frame.
class StartupSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = qv::DesktopHostActivity::install(qv::service<qv::JavaBridge>(), h_.dataDir());
    registerContent(h_.engine());
  }
  void boot() {
    h_.engine().start(0);
    h_.step();
  }
  [[nodiscard]] std::string scene() { return h_.engine().activeScene().name; }

  qvtest::Harness h_;
  std::shared_ptr<qv::DesktopHostActivity> host_;
};

TEST_F(StartupSceneTest, FirstStartWaitsForConsentThenOpensTheMenu) {
  boot();
  // Two seconds of frames show that the prompt holds scene 0 until its button is clicked, rather
  // than timing out.
  h_.seconds(2);
  EXPECT_EQ(h_.engine().activeScene().buildIndex, 0);
  ASSERT_NE(h_.engine().find("PrivacyPolicyPrompt"), nullptr);
  ASSERT_TRUE(h_.engine().get<qv::WidgetSystem>().clickButton("privacyAcceptBtn"));
  h_.step();
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_EQ(h_.settings().getInt("PrivacyPolicyAccepted"), 1);
}

TEST_F(StartupSceneTest, LaterStartsGoStraightToTheMenuWithThePromptsAlongside) {
  // The stored value is 0 and the menu still opens: the key being present, not a value of 1, marks
  // a later start.
  h_.settings().setInt("PrivacyPolicyAccepted", 0);
  boot();
  EXPECT_EQ(scene(), "MainMenu");
  h_.step();
  EXPECT_NE(h_.engine().find("orvelta_engine"), nullptr);
  AdEngine::OnSorryPrompt.raise();
  EXPECT_NE(h_.engine().find("SorryPrompt"), nullptr) << "the apology prompt lives on in the menu";
  EXPECT_TRUE(h_.engine().get<qv::WidgetSystem>().clickButton("SorryOkBtn"));
  EXPECT_EQ(h_.engine().find("SorryPrompt"), nullptr);
  h_.seconds(3);
  int hides = 0;
  // Adds 1 per matching call over the whole run, so a second hide during the 3 s above would give
  // 2.
  for (const auto& c : host_->calls()) hides += c.method == "hideSplashView";
  EXPECT_EQ(hides, 1);
}

}  // namespace
