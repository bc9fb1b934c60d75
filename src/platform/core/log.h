// Plain-text log lines on the platform's log (stderr by default; tests capture).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class LogLevel { Info, Warning, Error };

// Control characters in `message` are written escaped (see escapeControls), so every
// line on the log is one line, whatever text from a file or a user it quotes.
void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);
// Info lines are dropped unless verbose (the scenario runner keeps stdout clean).
void setLogVerbose(bool verbose);

// The text with its control characters (below 0x20, and 0x7f) written as \n, \r, \t or \xNN;
// bytes from 0x80 up (UTF-8) stay as they are.
[[nodiscard]] std::string escapeControls(std::string_view text);

}  // namespace qv
