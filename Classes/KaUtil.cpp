#include "KaUtil.h"

#include <cstdarg>
#include <cstdio>
#include <sstream>

KaUtil* KaUtil::getInstance() {
    static KaUtil* instance = new KaUtil();
    return instance;
}

std::string KaUtil::string_format(const char* format, ...) {
    std::string buffer(100, '\0');
    for (;;) {
        va_list args;
        va_start(args, format);
        const int needed = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (needed < 0) {
            // vsnprintf fails for an encoding error, which a bigger buffer does not cure;
            // doubling a few times covers libraries that report truncation this way.
            if (buffer.size() >= (1u << 20)) return {};
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (static_cast<size_t>(needed) < buffer.size()) {
            buffer.resize(static_cast<size_t>(needed));
            return buffer;
        }
        buffer.resize(static_cast<size_t>(needed) + 1);
    }
}

std::vector<std::string> KaUtil::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}
