// Calls into the host activity by name, with Java-typed arguments.
#include "core/host_activity.h"

#include "platform/core/engine.h"

// The wrappers below all go through here. The method name is plain text matched at run time, so a
// misspelt one still compiles.
qv::JavaValue HostActivity::call(std::string_view method, const std::vector<qv::JavaValue>& args) {
  std::shared_ptr<qv::JavaClass> cls = qv::service<qv::JavaBridge>().findClass(kClassName);
  qv::JavaObjectPtr ctx = qv::javaObject(cls->getStatic(kContextField));
  qv::JavaValue result = ctx->call(method, args);
  // Released in the reverse order of acquiring; if the call throws, the destructors run in that
  // same order.
  ctx.reset();
  cls.reset();
  return result;
}

bool HostActivity::isLogin() { return qv::javaBool(call("isLogin", {})); }

void HostActivity::onSignInButtonClicked() { call("onSignInButtonClicked", {}); }

void HostActivity::onShowLeaderboardsRequested() { call("onShowLeaderboardsRequested", {}); }

void HostActivity::submitScoreOnGBoard(int score, const std::string& leaderboardName) {
  call("submitScoreOnGBoard", {score, leaderboardName});
}

void HostActivity::hideSplashView() { call("hideSplashView", {}); }

std::string HostActivity::ShareOption(const std::string& message) {
  const qv::JavaValue result = call("ShareOption", {message});
  // A Java null arrives as monostate, so it is caught here before the conversion to a string.
  if (std::holds_alternative<std::monostate>(result)) return {};
  return qv::javaString(result);
}
