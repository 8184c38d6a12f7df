/*
 * Checks and formats what the game asks of the phone, then passes it to the java_ bridge
 * functions. openUrl first asks the installed host whether it opens store links, lets isOpenable
 * judge the address by that answer, and sends the command only if it passes. The instance is never
 * deleted, so its pointer stays valid until the process ends.
 */
#include "KaLib.h"

#include "HostBridge.h"

#include <engine/Log.h>

#include <cctype>
#include <cstring>
#include <string_view>

KaLib* KaLib::getInstance() {
    static KaLib* instance = new KaLib();
    return instance;
}

void KaLib::KaProc(const std::string& command, int /*senderTag*/, const std::string& argument) {
    java_funcType2(command, argument);
}

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool KaLib::isWebAddress(const std::string& address) {
    size_t hostStart = 0;
    if (startsWithIgnoringCase(address, "https://"))
        hostStart = 8;
    else if (startsWithIgnoringCase(address, "http://"))
        hostStart = 7;
    else
        return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    const size_t hostEnd = address.find_first_of("/?#", hostStart);
    const std::string authority =
        address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t at = authority.rfind('@');
    const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host[0] != ':';
}

bool KaLib::isOpenable(const std::string& address, bool javaHost) {
    if (isWebAddress(address)) return true;
    constexpr std::string_view kStore = "market://";
    if (!javaHost || address.size() <= kStore.size() || address.compare(0, kStore.size(), kStore) != 0)
        return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void KaLib::openUrl(const std::string& address) {
    const HostBridge* host = HostBridge::installed();
    // With no host installed the stricter rule applies, and store links are refused.
    const bool javaHost = host && host->opensStoreLinks();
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

// The separator goes before each field but the first: "a", "", "b" gives "a/--//--/b", so an empty
// field keeps its place, and an empty list gives an empty string.
std::string KaLib::joinFields(std::initializer_list<std::string> fields) {
    std::string joined;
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
