/*
 * Runs an HTTP server on a thread of its own that answers a fixed set of paths with short texts
 * and can serve a folder beside them. The constructor stores the first replies, registers the
 * handlers, binds the port and only then starts the thread, so a failed bind throws before there
 * is a thread to end. setReply may change a text while requests are being answered, which is why
 * it and the handlers take the same mutex.
 */
#include "ads/sdk/local_ad_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "ads/sdk/ad_settings.h"

namespace qv {

LocalAdServer::LocalAdServer() : LocalAdServer("127.0.0.1", 0, {}) {}

LocalAdServer::LocalAdServer(const std::string& host, int port, const std::string& files)
    : server_(std::make_unique<httplib::Server>()) {
  struct Reply {
    std::string_view path;
    const char* body;
  };
  // Interstitials are served as interstitials (type 1).
  for (const Reply r : {Reply{kBannerConfigPath, "3"}, Reply{kInterstitialConfigPath, "3~1"},
                        Reply{kRewardedConfigPath, "3"}, Reply{kStartupProbePath, "ok"}}) {
    replies_[std::string(r.path)] = r.body;
    auto answer = [this, path = std::string(r.path)](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(replies_[path], "text/plain");
    };
    server_->Get(std::string(r.path), answer);
    server_->Post(std::string(r.path), answer);
  }
  if (!files.empty()) {
    if (!server_->set_mount_point("/", files)) throw std::runtime_error("no folder " + files + " to serve");
    server_->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server_->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  }
  // Port 0 takes any free one. A fixed port that cannot be bound gives -1, so the check below
  // covers both ways.
  port_ = port > 0 ? (server_->bind_to_port(host, port) ? port : -1) : server_->bind_to_any_port(host);
  if (port_ <= 0) throw std::runtime_error("the local ad server cannot bind a port on " + host);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that came before the accept loop runs would be lost.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalAdServer::~LocalAdServer() {
  // stop() ends the accept loop; without it the join would wait for good.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LocalAdServer::setReply(std::string_view path, std::string body) {
  std::lock_guard lock(mutex_);
  replies_[std::string(path)] = std::move(body);
}

std::string LocalAdServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace qv
