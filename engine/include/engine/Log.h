#pragma once
// The engine log: Android-style priority letters and a tag, one line per message on standard
// error ("I/<tag>: message"). Safe to call from any thread.
//
// Every line stays one bounded line whatever it carries: control characters in a message are
// written as \xNN escapes and a message longer than kMaxLogMessageBytes is cut. Text from
// outside (a server, a file, the host) goes in through printable(), which also escapes quotes
// and backslashes so that it can be quoted, and cuts it shorter.
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogPriority { Debug, Info, Warn, Error };

// The tag of the calls without one: "engine" until the host or game sets its own at start-up
// (resetEngine() keeps it).
void setLogTag(std::string tag);
std::string logTag();

// printf-style; the current tag.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Same as logInfo: the everyday call.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A null tag is the current tag.
void logWithTag(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logv(LogPriority priority, const char* tag, const char* format, va_list args);

char logPriorityLetter(LogPriority priority);  // 'D', 'I', 'W', 'E'

inline constexpr std::size_t kMaxLogMessageBytes = 2048;
inline constexpr std::size_t kMaxPrintableBytes = 200;

// `text` for one log line: backslashes and double quotes escaped with a backslash, control
// characters (and DEL) as \xNN, cut after `maxBytes` bytes of the original on a character
// boundary with "...(N bytes more)" appended.
std::string printable(std::string_view text, std::size_t maxBytes = kMaxPrintableBytes);
// The same escaping for a whole message of our own that quotes outside text: control characters
// only (what every log line gets), cut after `maxBytes`.
std::string oneLine(std::string_view text, std::size_t maxBytes = kMaxLogMessageBytes);

// Receives every line (after formatting, without the newline). The default sink writes
// "<letter>/<tag>: <message>\n" to stderr. Returns the previous sink; pass {} to restore the default.
using LogSink = std::function<void(LogPriority, std::string_view tag, std::string_view message)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine
