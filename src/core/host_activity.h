// The game's calls to the Android host activity, through the engine's Java bridge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/java_bridge.h"

// Each call opens the class by name, reads its "ctx" (the running activity), calls one
// method and lets both references go before returning; nothing is kept between calls.
// Bridge failures (qv::JavaError) pass to the caller and end its step.
class HostActivity {
 public:
  static constexpr const char* kClassName = "com.games.apps.main.MainPanelActivity";
  static constexpr const char* kContextField = "ctx";

  // True when the player is signed in to the leaderboard service.
  static bool isLogin();
  // Starts the sign-in; nothing is awaited.
  static void onSignInButtonClicked();
  static void onShowLeaderboardsRequested();
  static void submitScoreOnGBoard(int score, const std::string& leaderboardName);
  // Removes the host's native splash view.
  static void hideSplashView();
  // Offers the message for sharing; returns the host's answer (empty for a Java null).
  static std::string ShareOption(const std::string& message);

 private:
  static qv::JavaValue call(std::string_view method, const std::vector<qv::JavaValue>& args);
};
