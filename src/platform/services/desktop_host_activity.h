// The desktop stand-in of the Android host activity: the same class name, "ctx" field and
// six methods the game calls, with a local sign-in flag and best-score table.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/java_bridge.h"

namespace qv {

// One call that reached the host, with its arguments as passed (Java ints and Strings).
struct HostCall {
  std::string method;
  std::vector<JavaValue> args;
  bool operator==(const HostCall&) const = default;
};

class DesktopHostActivity final : public JavaObject {
 public:
  // The host activity class; its static "ctx" is this object.
  static constexpr const char* kActivityClass = "com.games.apps.main.MainPanelActivity";
  // The engine's player class; its static "currentActivity" is this object too (the ad
  // networks reach the activity that way).
  static constexpr const char* kPlayerClass = "qv.engine.Player";
  static constexpr const char* kActivityField = "ctx";
  static constexpr const char* kPlayerField = "currentActivity";
  // The package the activity reports; its package info's "versionName" is the
  // project's version.
  static constexpr const char* kPackageName = "com.games.apps.main";
  // Sign-in and leaderboards live beside the settings, not in them: the game's clear-all
  // must not sign the player out nor wipe the scores, and the settings dump must not show them.
  static constexpr const char* kFileName = "host.json";
  // A sign-in flag and a few scores take a few hundred bytes; anything far larger is not ours.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // Reads what dataDir/host.json remembers; a damaged file is moved aside with one warning.
  explicit DesktopHostActivity(std::filesystem::path dataDir);

  // Makes a stand-in and registers both classes under their names in the bridge.
  static std::shared_ptr<DesktopHostActivity> install(JavaBridge& bridge, const std::filesystem::path& dataDir);

  // One of the six methods the game calls on its host.
  [[nodiscard]] static bool isMethod(std::string_view method);
  // Their names, comma-separated, for messages.
  [[nodiscard]] static std::string methodNames();

  // Throws JavaError for an unknown method or arguments of the wrong number or type,
  // and for a method made to fail.
  JavaValue call(std::string_view method, const std::vector<JavaValue>& args) override;

  // Every successful call in order, for the scenario runner's "host" list.
  [[nodiscard]] const std::vector<HostCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  // The scenario runner's `host fail METHOD` / `host ok METHOD`: from now on the
  // method throws as a failing Java method does (and is not recorded as called).
  void setFailing(std::string_view method, bool failing);

  [[nodiscard]] bool signedIn() const { return signedIn_; }
  [[nodiscard]] bool splashHidden() const { return splashHidden_; }
  // Best score by leaderboard name, for a front end to show.
  [[nodiscard]] const std::map<std::string, int, std::less<>>& leaderboards() const { return leaderboards_; }

  // "onShowLeaderboardsRequested" raises a flag that stays up until a front end takes it,
  // and calls the listener at once when one is set.
  [[nodiscard]] bool showLeaderboardsRequested() const { return showRequested_; }
  bool takeShowLeaderboardsRequest();
  void setShowLeaderboardsListener(std::function<void()> listener) { showListener_ = std::move(listener); }

  [[nodiscard]] std::filesystem::path file() const { return dataDir_ / kFileName; }

 private:
  void load();
  void save();

  std::filesystem::path dataDir_;
  std::vector<HostCall> calls_;
  bool signedIn_ = false;
  bool splashHidden_ = false;
  bool showRequested_ = false;
  std::map<std::string, int, std::less<>> leaderboards_;
  std::function<void()> showListener_;
  std::set<std::string, std::less<>> failing_;
};

}  // namespace qv
