// The engine's log: one sink, stderr unless a test or front end replaces it.
#include "platform/log.h"

#include <cstdio>

namespace qv {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
bool& verbose() {
  static bool v = false;
  return v;
}
}  // namespace

void log(LogLevel level, std::string_view message) {
  if (sink()) {
    sink()(level, message);
    return;
  }
  if (level == LogLevel::Info && !verbose()) return;
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
}

// Returns the previous sink so that a caller can restore it later; passing an empty one brings
// back stderr.
LogSink setLogSink(LogSink s) {
  LogSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

void setLogVerbose(bool v) { verbose() = v; }

}  // namespace qv
