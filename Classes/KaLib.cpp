/*
 * Passes game requests to the host bridge as a command and one argument string, and filters
 * addresses before they leave. openUrl finds out whether a Java VM is present, lets isOpenable
 * apply the matching rule, and sends only what passes. joinFields and scoreArgument build
 * arguments with the shared separator.
 */
#include "KaLib.h"

#include "DesktopBridge.h"
#include "HostBridge.h"

#include <engine/Log.h>

#include <string_view>

KaLib* KaLib::getInstance() {
    static KaLib* instance = new KaLib();
    return instance;
}

void KaLib::KaProc(const std::string& command, int /*senderTag*/, const std::string& argument) {
    java_funcType2(command, argument);
}

bool KaLib::isOpenable(const std::string& address, bool javaHost) {
    if (DesktopBridge::isOpenableUrl(address)) return true;
    constexpr std::string_view kStore = "market://";
    // The prefix alone is refused: an address needs at least one character after it.
    if (!javaHost || address.size() <= kStore.size() || address.compare(0, kStore.size(), kStore) != 0)
        return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void KaLib::openUrl(const std::string& address) {
    const bool javaHost = HostBridge::javaVM() != nullptr;
    if (!isOpenable(address, javaHost)) {
        engine::logInfo("openURL refused: \"%s\" is not an %s address", engine::printable(address).c_str(),
                        javaHost ? "http, https or market" : "http or https");
        return;
    }
    java_funcType2(kOpenUrl, address);
}

bool KaLib::getNetworkState() { return java_getNetworkStatus(); }

void KaLib::KaRate(const std::string& message, engine::CallFuncWithObject* callback) {
    java_KaRate(message, callback);
}

std::string KaLib::joinFields(std::initializer_list<std::string> fields) {
    std::string joined;
    // A flag rather than a test for empty text, so an empty first field keeps its place: {"", "b"}
    // gives "/--/b".
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) joined += kFieldSeparator;
        joined += field;
        first = false;
    }
    return joined;
}

std::string KaLib::scoreArgument(const std::string& leaderboard, int score) {
    return leaderboard + kFieldSeparator + std::to_string(score);
}
