// A stand-in for the ad server on 127.0.0.1, for builds that run without one:
// it answers the configuration requests with Vantor Ads (network 3) first for
// every format, so the test-mode ads show on the desktop and in scripts.
#pragma once

#include <memory>
#include <string>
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

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace qv
