/*
 * Formats log messages, escapes control characters so that each message stays on one line, and
 * hands them to the installed sink or, without one, to stderr. The logging functions all end in
 * logv, which holds one mutex while it reads the default tag and writes; the tag and sink setters
 * take the same mutex. This state sits in function-local statics, so it is built on first use,
 * even by a log call during static initialisation.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
std::string& currentTag() {  // guarded by logMutex()
    static std::string tag = "engine";
    return tag;
}
}  // namespace

namespace {

// UTF-8 continuation bytes look like 10xxxxxx: 0xA9 is one, 0xC3 is not.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The one escaping routine: control characters always, quotes and backslashes when `quoting`.
std::string escaped(std::string_view text, std::size_t maxBytes, bool quoting) {
    std::size_t keep = text.size();
    // A cut inside a UTF-8 character moves back to its first byte. For the bytes 61 C3 A9 and a
    // limit of 2, text[2] is a continuation byte, so keep drops to 1.
    if (keep > maxBytes) {
        keep = maxBytes;
        while (keep > 0 && isContinuation(static_cast<unsigned char>(text[keep]))) --keep;
    }
    std::string out;
    out.reserve(keep + 16);
    static const char* hex = "0123456789abcdef";
    for (std::size_t i = 0; i < keep; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (quoting && (c == '\\' || c == '"')) {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            // Two hex digits follow: a newline (10) becomes \x0a.
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    // Both the limit and this count are in input bytes, so the escaped text can be longer than
    // maxBytes.
    if (keep < text.size()) out += "...(" + std::to_string(text.size() - keep) + " bytes more)";
    return out;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) { return escaped(text, maxBytes, true); }

std::string oneLine(std::string_view text, std::size_t maxBytes) { return escaped(text, maxBytes, false); }

char logPriorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warn: return 'W';
        case LogPriority::Error: return 'E';
    }
    return 'I';
}

void logv(LogPriority priority, const char* tag, const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (n > 0) {
        // One byte more for the terminating zero that vsnprintf writes, cut off again afterwards.
        message.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(message.data(), message.size(), format, args);
        message.resize(static_cast<std::size_t>(n));
    }
    message = oneLine(message);
    std::lock_guard<std::mutex> lock(logMutex());
    // Read under the lock, since setLogTag could otherwise replace the string behind this pointer.
    if (!tag) tag = currentTag().c_str();
    if (sink()) {
        // Runs with the mutex held, and the mutex is not recursive: a sink must not log or change
        // the tag or sink itself.
        sink()(priority, tag, message);
        return;
    }
    std::fprintf(stderr, "%c/%s: %s\n", logPriorityLetter(priority), tag, message.c_str());
}

#define ENGINE_LOG_FN(name, prio)          \
    void name(const char* format, ...) {   \
        va_list args;                      \
        va_start(args, format);            \
        logv(prio, nullptr, format, args); \
        va_end(args);                      \
    }
ENGINE_LOG_FN(logInfo, LogPriority::Info)
ENGINE_LOG_FN(logDebug, LogPriority::Debug)
ENGINE_LOG_FN(logWarn, LogPriority::Warn)
ENGINE_LOG_FN(logError, LogPriority::Error)
ENGINE_LOG_FN(log, LogPriority::Info)
#undef ENGINE_LOG_FN

void logWithTag(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logv(priority, tag, format, args);
    va_end(args);
}

void setLogTag(std::string tag) {
    std::lock_guard<std::mutex> lock(logMutex());
    currentTag() = std::move(tag);
}

std::string logTag() {
    std::lock_guard<std::mutex> lock(logMutex());
    return currentTag();
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    // Returned so that the caller can put the earlier sink back.
    return old;
}

}  // namespace engine
