// A stand-in for the ad server on 127.0.0.1, for builds that run without one:
// it answers the configuration requests with Vantor Ads (network 3) first for
// every format, so the test-mode ads show on the desktop and in scripts.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace qv {

class LocalAdServer {
 public:
  // Binds a free port at once; throws std::runtime_error when none can be had.
  LocalAdServer();
  // Binds host:port and also serves the files of `files` (the browser build,
  // whose page then asks its own origin for ads); throws when it cannot bind.
  LocalAdServer(const std::string& host, int port, const std::string& files);
  ~LocalAdServer();
  LocalAdServer(const LocalAdServer&) = delete;
  LocalAdServer& operator=(const LocalAdServer&) = delete;

  // "http://127.0.0.1:PORT", to give to setAdServerBase.
  [[nodiscard]] std::string base() const;

  // What one endpoint answers from now on (the scenario runner's ad-reply), so
  // that other networks' chains can be staged without a server of one's own.
  void setReply(std::string_view path, std::string body);

 private:
  std::unique_ptr<httplib::Server> server_;
  mutable std::mutex mutex_;  // the replies are read on the server's thread
  std::map<std::string, std::string, std::less<>> replies_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace qv
