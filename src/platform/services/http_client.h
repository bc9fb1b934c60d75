// HTTP client on libcurl's multi interface: requests advance only when the frame
// loop polls, so nothing here owns a thread or blocks a frame.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"

namespace qv {

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: unreserved bytes as they are, space as '+',
// every other byte as %XX.
[[nodiscard]] std::string formUrlEncode(const FormFields& fields);

// "Quorvane/" and the build's version.
[[nodiscard]] std::string defaultUserAgent();

struct HttpOptions {
  // A dead or silent server must not hold a request for ever; a time-out ends the
  // request as a network error.
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 30'000;
  // Replies are short lists of numbers; anything larger is refused while it arrives.
  std::size_t maxReplyBytes = 64 * 1024;
  // PEM file of trusted roots; empty uses the system's store. Certificates are
  // always verified, peer and host name.
  std::string caBundle;
  std::string userAgent = defaultUserAgent();
};

namespace detail {
struct HttpTransfer;
}

// A request's handle: cheap to copy; the client keeps the transfer alive until it
// has finished even when every handle is gone.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit HttpRequest(std::shared_ptr<detail::HttpTransfer> t) : t_(std::move(t)) {}

  // Finished: successfully, with an error, or refused before it was sent.
  [[nodiscard]] bool done() const noexcept;
  // Finished with a 2xx status and a reply within the size limit.
  [[nodiscard]] bool ok() const noexcept;
  // The reply body (also kept for an HTTP error status).
  [[nodiscard]] const std::string& text() const noexcept;
  // Empty unless the request failed: network, time-out, TLS, size or HTTP status.
  [[nodiscard]] const std::string& error() const noexcept;
  [[nodiscard]] long status() const noexcept;
  [[nodiscard]] bool valid() const noexcept { return t_ != nullptr; }

 private:
  std::shared_ptr<detail::HttpTransfer> t_;
};

// One request as it was handed to the network, and how it ended, for the state dump.
struct HttpLogEntry {
  static constexpr std::size_t kReplyKept = 256;  // bytes of the reply kept here

  std::string method;
  std::string url;
  FormFields fields;
  long long frame = 0;
  std::size_t serial = 0;  // the request's number in this client
  bool done = false;       // finished and handed to the game
  bool held = false;       // finished, but held back (holdReplies)
  long status = 0;         // the HTTP status, 0 when none came
  std::string error;       // as HttpRequest::error()
  std::size_t replySize = 0;
  std::string replyStart;  // the reply's first kReplyKept bytes
};

class HttpClient final : public EngineSystem {
 public:
  explicit HttpClient(HttpOptions options = {});
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpRequest get(const std::string& url);
  HttpRequest postForm(const std::string& url, const FormFields& fields);

  // Moves every transfer on as far as it can go without waiting, and finishes
  // those that completed. Called once per frame.
  void poll();
  // Early in the frame, so that routines and updates of the same frame see a
  // request that has just finished.
  void inputFrame() override { poll(); }

  [[nodiscard]] std::size_t inFlight() const noexcept { return active_.size(); }
  // Waits until every request in flight has finished (each is bounded by its
  // time-outs). Never called from a frame: the headless runner calls it between
  // frames, so a reply always arrives in the frame after its request.
  void finishAll();
  // The scenario runner's `http hold` / `http release`: while holding, requests
  // still go out and finish, but the game sees them as under way; a release
  // hands every held reply over at once, in the order they finished.
  void holdReplies(bool hold);
  [[nodiscard]] bool holdingReplies() const noexcept { return holding_; }
  [[nodiscard]] std::size_t heldReplies() const noexcept { return held_.size(); }

  [[nodiscard]] const std::vector<HttpLogEntry>& log() const noexcept { return log_; }
  void clearLog() { log_.clear(); }
  [[nodiscard]] const HttpOptions& options() const noexcept { return options_; }

 private:
  HttpRequest start(const std::string& method, const std::string& url, const FormFields* fields);
  void finish(void* easy, int curlCode);
  void handOver(detail::HttpTransfer& t);
  // The transport-free halves of a request's bookkeeping: its log entry when it
  // starts (returns its serial) and its outcome once the game sees it.
  std::size_t logRequest(const std::string& method, const std::string& url, const FormFields* fields);
  void logOutcome(std::size_t serial, long status, const std::string& error);

  HttpOptions options_;
  void* multi_ = nullptr;
  std::vector<std::shared_ptr<detail::HttpTransfer>> active_;
  std::vector<HttpLogEntry> log_;
  std::size_t serial_ = 0;
  bool holding_ = false;
  std::vector<std::shared_ptr<detail::HttpTransfer>> held_;
};

}  // namespace qv
