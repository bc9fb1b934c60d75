// The HTTP client of the browser build on Emscripten's fetch: the browser
// runs the transfer; its callbacks, which arrive between frames, only park the
// outcome, and poll() finishes it in the frame, as the libcurl client does.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/http_client.h"

namespace qv {
namespace detail {

struct HttpTransfer {
  emscripten_fetch_t* fetch = nullptr;
  std::string body;  // the browser reads it when the request is sent
  std::string reply;
  std::string error;
  std::size_t maxBytes = 0;
  double startedMs = 0;
  bool answered = false;  // headers came: the connection time-out no longer applies
  bool landed = false;    // the browser is done; poll() finishes it
  bool done = false;
  long status = 0;
  std::size_t serial = 0;  // its entry in the client's log
};

}  // namespace detail

namespace {

const std::string kEmpty;

detail::HttpTransfer* transferOf(emscripten_fetch_t* f) { return static_cast<detail::HttpTransfer*>(f->userData); }

void land(emscripten_fetch_t* f, std::string error) {
  detail::HttpTransfer* t = transferOf(f);
  if (!t || t->landed) return;
  t->status = f->status;
  t->error = std::move(error);
  t->landed = true;
  t->fetch = nullptr;
  f->userData = nullptr;
  emscripten_fetch_close(f);
}

void onSuccess(emscripten_fetch_t* f) {
  detail::HttpTransfer* t = transferOf(f);
  if (!t) return;
  if (static_cast<std::size_t>(f->numBytes) > t->maxBytes)
    return land(f, "reply larger than " + std::to_string(t->maxBytes) + " bytes");
  t->reply.assign(f->data, static_cast<std::size_t>(f->numBytes));
  land(f, f->status >= 200 && f->status < 300 ? std::string() : "HTTP " + std::to_string(f->status));
}

void onError(emscripten_fetch_t* f) {
  detail::HttpTransfer* t = transferOf(f);
  if (!t) return;
  // An HTTP error status arrives here too, with its body.
  if (f->status > 0) {
    if (f->data && static_cast<std::size_t>(f->numBytes) <= t->maxBytes)
      t->reply.assign(f->data, static_cast<std::size_t>(f->numBytes));
    return land(f, "HTTP " + std::to_string(f->status));
  }
  const bool timedOut = std::strstr(f->statusText, "Timeout") || std::strstr(f->statusText, "timeout");
  land(f, timedOut ? std::string("timed out: the whole request took too long")
                   : std::string("network error: ") + (f->statusText[0] ? f->statusText : "no reply"));
}

// The cap holds while bytes arrive: the browser is stopped at the first chunk
// past it, so an endless reply costs no more than the cap.
void onProgress(emscripten_fetch_t* f) {
  detail::HttpTransfer* t = transferOf(f);
  if (!t) return;
  t->answered = true;
  if (f->totalBytes > t->maxBytes || f->dataOffset + f->numBytes > t->maxBytes)
    land(f, "reply larger than " + std::to_string(t->maxBytes) + " bytes");
}

void onReadyStateChange(emscripten_fetch_t* f) {
  if (detail::HttpTransfer* t = transferOf(f); t && f->readyState >= 2) t->answered = true;
}

}  // namespace

bool HttpRequest::done() const noexcept { return !t_ || t_->done; }
bool HttpRequest::ok() const noexcept { return t_ && t_->done && t_->error.empty(); }
const std::string& HttpRequest::text() const noexcept { return t_ ? t_->reply : kEmpty; }
const std::string& HttpRequest::error() const noexcept {
  static const std::string none = "no request";
  return t_ ? t_->error : none;
}
long HttpRequest::status() const noexcept { return t_ ? t_->status : 0; }

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  multi_ = nullptr;  // the browser keeps the transfers; there is no transfer engine of ours
}

HttpClient::~HttpClient() {
  for (auto& t : active_) {
    if (t->fetch) {
      t->fetch->userData = nullptr;
      emscripten_fetch_close(t->fetch);
      t->fetch = nullptr;
    }
    t->error = "cancelled: the HTTP client shut down";
    t->done = true;
  }
  active_.clear();
  for (auto& t : held_) t->done = true;
  held_.clear();
}

HttpRequest HttpClient::start(const std::string& method, const std::string& url, const FormFields* fields) {
  auto t = std::make_shared<detail::HttpTransfer>();
  t->maxBytes = options_.maxReplyBytes;
  t->serial = logRequest(method, url, fields);
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    t->error = "only http and https addresses are fetched";
    logWarning("http: " + method + " " + url + ": " + t->error);
    handOver(*t);
    return HttpRequest(t);
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = onSuccess;
  attr.onerror = onError;
  attr.onprogress = onProgress;
  attr.onreadystatechange = onReadyStateChange;
  attr.userData = t.get();
  attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeoutMs);
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  if (fields) {
    t->body = formUrlEncode(*fields);
    attr.requestHeaders = kFormHeaders;
    attr.requestData = t->body.data();
    attr.requestDataSize = t->body.size();
  }
  t->startedMs = emscripten_get_now();
  active_.push_back(t);
  // The browser may answer at once (a refused address): the callbacks only
  // park the outcome, so it still finishes in a later poll.
  t->fetch = emscripten_fetch(&attr, url.c_str());
  if (t->landed) t->fetch = nullptr;
  return HttpRequest(t);
}

void HttpClient::poll() {
  if (active_.empty()) return;
  const double now = emscripten_get_now();
  for (auto& t : active_)
    if (!t->landed && t->fetch && !t->answered && now - t->startedMs > static_cast<double>(options_.connectTimeoutMs)) {
      // The browser has no connection time-out of its own.
      land(t->fetch, "timed out: no answer within " + std::to_string(options_.connectTimeoutMs) + " ms");
    }
  for (auto it = active_.begin(); it != active_.end();) {
    detail::HttpTransfer& t = **it;
    if (!t.landed) {
      ++it;
      continue;
    }
    if (!t.error.empty() && t.error.starts_with("reply larger")) t.reply.clear();
    for (auto e = log_.rbegin(); e != log_.rend(); ++e)
      if (e->serial == t.serial) {
        e->held = holding_;
        e->status = t.status;
        e->error = t.error;
        e->replySize = t.reply.size();
        e->replyStart = t.reply.substr(0, HttpLogEntry::kReplyKept);
        break;
      }
    if (holding_)
      held_.push_back(*it);
    else
      handOver(t);
    it = active_.erase(it);
  }
}

void HttpClient::handOver(detail::HttpTransfer& t) {
  t.done = true;
  logOutcome(t.serial, t.status, t.error);
}

void HttpClient::holdReplies(bool hold) {
  holding_ = hold;
  if (hold) return;
  auto due = std::move(held_);
  held_.clear();
  for (auto& t : due) handOver(*t);
}

// The page cannot wait: whatever has arrived is finished, the rest stays in flight.
void HttpClient::finishAll() { poll(); }

void HttpClient::finish(void*, int) {}

}  // namespace qv
