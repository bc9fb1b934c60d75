// libcurl multi transfers, finished from the frame loop's poll.
#include "platform/services/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {
namespace detail {

// Runs HTTP requests as curl easy handles on one shared multi handle. start() logs a request,
// configures its handle and puts the transfer in active_; poll() then moves the data, with onData
// collecting the reply. finish() takes a completed transfer out of active_, settles its status and
// error, and either parks it in held_ or passes it to handOver(), which makes it visible as done.
// The client and the request handles share each transfer through a shared_ptr, so a result
// outlives the client's interest in it.
struct HttpTransfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // POST body; curl reads it in place, so it lives as long as the transfer
  std::string reply;
  std::string error;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  bool done = false;
  long status = 0;
  std::size_t serial = 0;  // its entry in the client's log
  // curl writes into this buffer during the transfer, so it has to live as long as the easy
  // handle.
  char errbuf[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because curl refers to the header list without copying it. After
  // finish() easy is already null and just the list is left to free.
  ~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

}  // namespace detail

namespace {

// text() returns a reference, so a handle without a transfer needs an object that outlives the
// call.
const std::string kEmpty;

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The size cap is enforced here, as bytes arrive, not after the fact: a huge or
// endless reply costs at most the cap in memory.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<detail::HttpTransfer*>(user);
  const std::size_t n = size * count;
  // A reply of exactly maxBytes passes. With the default cap of 65536, 60000 bytes stored and 6000
  // arriving make 66000, so the chunk is dropped whole.
  if (t->reply.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->reply.append(data, n);
  return n;
}

}  // namespace

// A handle without a transfer counts as done but not ok, so a loop waiting for done() ends.
bool HttpRequest::done() const noexcept { return !t_ || t_->done; }
bool HttpRequest::ok() const noexcept { return t_ && t_->done && t_->error.empty(); }
const std::string& HttpRequest::text() const noexcept { return t_ ? t_->reply : kEmpty; }
// Also empty while the request is under way, so an empty error means success only together with
// done().
const std::string& HttpRequest::error() const noexcept {
  static const std::string none = "no request";
  return t_ ? t_->error : none;
}
long HttpRequest::status() const noexcept { return t_ ? t_->status : 0; }

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  globalInit();
  multi_ = curl_multi_init();
  if (!multi_) logError("http: the transfer engine could not be created; every request will fail");
}

HttpClient::~HttpClient() {
  // Handles still kept by callers see a finished, failed request. Each easy handle must leave the
  // multi handle before either is cleaned up.
  for (auto& t : active_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    t->error = "cancelled: the HTTP client shut down";
    t->done = true;
  }
  active_.clear();
  // Held transfers had already finished, so they keep their real outcome instead of being marked
  // cancelled.
  for (auto& t : held_) t->done = true;
  held_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequest HttpClient::start(const std::string& method, const std::string& url, const FormFields* fields) {
  auto t = std::make_shared<detail::HttpTransfer>();
  t->maxBytes = options_.maxReplyBytes;
  // Logged before anything can fail, so a refused request has an entry too.
  t->serial = logRequest(method, url, fields);
  // A refused transfer never enters active_; it is handed over at once, even while replies are
  // held, and the returned handle is already done.
  auto refuse = [&](std::string why) {
    t->error = std::move(why);
    logWarning("http: " + method + " " + url + ": " + t->error);
    handOver(*t);
    return HttpRequest(t);
  };
  if (!multi_) return refuse("the transfer engine is not available");
  t->easy = curl_easy_init();
  if (!t->easy) return refuse("a transfer could not be created");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Only the web: no file://, no other schemes, also not through a redirect.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caBundle.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // A declared length over the cap is refused before the body is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxReplyBytes));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Loopback never goes through a proxy from the environment.
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  // The fields pointer, not the method string, picks POST or GET; method serves the log and
  // warnings. An empty field list still sends a POST, with a body of 0 bytes.
  if (fields) {
    t->body = formUrlEncode(*fields);
    t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
    t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  if (CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi_), e); rc != CURLM_OK)
    return refuse(curl_multi_strerror(rc));
  // curl holds raw pointers into the transfer, so this reference keeps it alive even if the caller
  // drops the handle.
  active_.push_back(t);
  return HttpRequest(t);
}

void HttpClient::poll() {
  if (!multi_ || active_.empty()) return;
  auto* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(m, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &left))
    if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
}

void HttpClient::finishAll() {
  auto* m = static_cast<CURLM*>(multi_);
  while (m && !active_.empty()) {
    // Waits up to 100 ms for socket activity between polls instead of spinning. Held replies do
    // not keep the loop going, as they have left active_.
    poll();
    if (!active_.empty()) curl_multi_poll(m, nullptr, 0, 100, nullptr);
  }
}

void HttpClient::finish(void* easyHandle, int code) {
  CURL* e = static_cast<CURL*>(easyHandle);
  auto it = std::find_if(active_.begin(), active_.end(), [&](auto& t) { return t->easy == e; });
  if (it == active_.end()) return;
  // Taken before the erase, which may otherwise drop the last reference while the transfer is
  // still in use.
  std::shared_ptr<detail::HttpTransfer> t = *it;
  active_.erase(it);
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &t->status);
  const auto rc = static_cast<CURLcode>(code);
  // Tested first because onData's refusal reaches here as a plain write error. The partial reply
  // is dropped, whereas an HTTP error status keeps its body.
  if (t->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    t->error = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
    t->reply.clear();
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    t->error = std::string("timed out: ") + (t->errbuf[0] ? t->errbuf : curl_easy_strerror(rc));
  } else if (rc != CURLE_OK) {
    t->error = t->errbuf[0] ? std::string(t->errbuf) : std::string(curl_easy_strerror(rc));
  } else if (t->status < 200 || t->status >= 300) {
    t->error = "HTTP " + std::to_string(t->status);
  }
  // The easy handle is done with; free it now rather than with the last handle.
  curl_easy_cleanup(t->easy);
  // Stops the destructor from freeing the handle a second time.
  t->easy = nullptr;
  for (auto entry = log_.rbegin(); entry != log_.rend(); ++entry)
    if (entry->serial == t->serial) {
      // The log shows the outcome even while the reply is held; its done flag waits for
      // handOver().
      entry->held = holding_;
      entry->status = t->status;
      entry->error = t->error;
      entry->replySize = t->reply.size();
      entry->replyStart = t->reply.substr(0, HttpLogEntry::kReplyKept);
      break;
    }
  if (holding_)
    held_.push_back(t);
  else
    handOver(*t);
}

void HttpClient::handOver(detail::HttpTransfer& t) {
  t.done = true;
  logOutcome(t.serial, t.status, t.error);
}

void HttpClient::holdReplies(bool hold) {
  holding_ = hold;
  if (hold) return;
  // Emptied before the hand-over, which then follows the order of finishing.
  auto due = std::move(held_);
  held_.clear();
  for (auto& t : due) handOver(*t);
}

}  // namespace qv
