// The parts of the HTTP client that do not depend on the transport, so that
// the libcurl client and the browser's fetch send the same bytes.
#include <string>

#include "platform/http_client.h"

namespace qv {

namespace {

// Encodes form fields and keeps the request log. Both get() and postForm() go through start(),
// where a null field list means GET. logRequest() gives each request a serial, and logOutcome()
// later uses it to find the entry again.
bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

void encodeInto(std::string& out, const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  // Read as unsigned bytes, so values from 128 up index the hex table correctly; a two-byte UTF-8
  // character becomes two %XX groups.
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

// Fields a = "x y" and b = "1&2" give a=x+y&b=1%262; an empty list gives an empty string.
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

}  // namespace qv
