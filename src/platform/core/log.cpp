// The engine's log: one sink, stderr unless a test or front end replaces it.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace qv {
namespace {
// Sends each message to one process-wide sink, or to stderr while that sink is empty. Control
// characters are escaped ahead of both paths, so a sink never receives a raw newline. The verbose
// flag filters only the stderr path: an installed sink gets Info lines as well.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
LogSink& sink() {
  // Built on first use, so a log call from another file's static initialiser finds it ready.
  static LogSink s;
  return s;
}
bool& verbose() {
  static bool v = false;
  return v;
}
}  // namespace

void log(LogLevel level, std::string_view message) {
  const bool clean = std::none_of(message.begin(), message.end(), [](char c) { return isControl(c); });
  const std::string escaped = clean ? std::string() : escapeControls(message);
  // message now views escaped, which is why escaped is declared outside the condition and lives to
  // the end of the call.
  if (!clean) message = escaped;
  if (sink()) {
    sink()(level, message);
    return;
  }
  if (level == LogLevel::Info && !verbose()) return;
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!isControl(c)) {
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      // One digit for each half of the byte: 0x1b gives 1 and b.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

LogSink setLogSink(LogSink s) {
  LogSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

void setLogVerbose(bool v) { verbose() = v; }

}  // namespace qv
