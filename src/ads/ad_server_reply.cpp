// The ad server's reply grammar.
#include "ads/ad_server_reply.h"

#include <limits>

namespace {

// Turns the ad server's text replies into network numbers, with a message where reading stopped.
// parseAdServerInt decides what counts as a number, readList applies it to each piece in turn, and
// the two reply parsers split the body around them. Failures travel as empty optionals and error
// text, and numbers read before a bad piece are kept.
bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string quoted(std::string_view s) {
  constexpr std::size_t kShown = 32;
  std::string out = "'" + std::string(s.substr(0, kShown));
  if (s.size() > kShown) out += "...";
  return out + "'";
}

}  // namespace

std::optional<int> parseAdServerInt(std::string_view text) {
  while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone sign ends here, as does text that was only white space.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Past the 32-bit range: stop before a long run of digits can overflow.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // The loop lets 2147483648 through because its negative still fits an int; without the minus
  // sign it is refused here.
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(value);
}

namespace {

// Appends the numbers of "#"-separated pieces up to the first that is not one.
std::string readList(std::string_view list, std::vector<int>& out) {
  std::size_t index = 0;
  for (;;) {
    const std::size_t sep = list.find('#');
    const std::string_view piece = list.substr(0, sep);
    ++index;
    if (auto n = parseAdServerInt(piece)) {
      out.push_back(*n);
    } else {
      // For "3#x#4" the list keeps 3 and the message names piece 2, counting from 1; the 4 is not
      // read. A trailing "#" leaves an empty last piece, which stops the list the same way.
      return "piece " + std::to_string(index) + " " + quoted(piece) + " is not a number; the list ends before it";
    }
    if (sep == std::string_view::npos) return {};
    list.remove_prefix(sep + 1);
  }
}

}  // namespace

PriorityReply parsePriorityReply(std::string_view body) {
  PriorityReply r;
  // An empty body is the server's empty list, not a fault.
  if (body.empty()) return r;
  r.error = readList(body, r.networks);
  return r;
}

InterstitialReply parseInterstitialReply(std::string_view body) {
  InterstitialReply r;
  // The type follows the last "~" while the list ends at the first, so "3#4~9~2" gives type 2 and
  // networks 3 and 4, and the 9 is ignored.
  const std::size_t last = body.rfind('~');
  const std::string_view typeText = last == std::string_view::npos ? body : body.substr(last + 1);
  r.type = parseAdServerInt(typeText);
  if (!r.type) {
    r.error = "the serving type " + quoted(typeText) + " is not a number; the reply is not used";
    return r;
  }
  if (last == std::string_view::npos) return r;
  r.error = readList(body.substr(0, body.find('~')), r.networks);
  return r;
}
