// The parts of the HTTP client that do not depend on the transport, so that
// the libcurl client and the browser's fetch send the same bytes.
#include <string>

#include "platform/core/engine.h"
#include "platform/services/http_client.h"

namespace qv {

namespace {

// Builds form bodies and keeps the request log: get() and postForm() feed start(), which calls
// logRequest() first and reaches logOutcome() through handOver(), the two being matched by serial.
bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

void encodeInto(std::string& out, const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  // Unsigned, so that bytes from 128 up give valid hex indexes: 0xE9 splits into 14 and 9 and
  // becomes %E9.
  for (unsigned char c : s) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

}  // namespace

std::string defaultUserAgent() { return "Quorvane/" QV_VERSION; }

// Order and duplicate names are kept, and no fields give an empty string. The pairs (a, 1) and (b,
// x y) become a=1&b=x+y.
std::string formUrlEncode(const FormFields& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '&';
    encodeInto(out, fields[i].first);
    out += '=';
    encodeInto(out, fields[i].second);
  }
  return out;
}

HttpRequest HttpClient::get(const std::string& url) { return start("GET", url, nullptr); }

HttpRequest HttpClient::postForm(const std::string& url, const FormFields& fields) {
  // The pointer is needed just during the call, since start() copies the fields into the log and
  // encodes them before it returns.
  return start("POST", url, &fields);
}

std::size_t HttpClient::logRequest(const std::string& method, const std::string& url, const FormFields* fields) {
  HttpLogEntry entry;
  entry.method = method;
  entry.url = url;
  if (fields) entry.fields = *fields;
  entry.frame = Engine::exists() ? Engine::current().frame() : 0;
  // Counted apart from the log's size, so clearLog() never causes a serial to be reused; the first
  // is 1.
  entry.serial = ++serial_;
  log_.push_back(std::move(entry));
  return serial_;
}

// Searches from the newest entry. If the log was cleared in the meantime, nothing matches and the
// outcome is dropped.
void HttpClient::logOutcome(std::size_t serial, long status, const std::string& error) {
  for (auto e = log_.rbegin(); e != log_.rend(); ++e)
    if (e->serial == serial) {
      e->done = true;
      e->held = false;
      e->status = status;
      e->error = error;
      return;
    }
}

}  // namespace qv
