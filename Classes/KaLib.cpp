#include "KaLib.h"

#include "DesktopBridge.h"
#include "HostBridge.h"

#include <engine/Log.h>

KaLib* KaLib::getInstance() {
    static KaLib* instance = new KaLib();
    return instance;
}

void KaLib::KaProc(const std::string& command, int /*senderTag*/, const std::string& argument) {
    java_funcType2(command, argument);
}

void KaLib::openUrl(const std::string& address) {
    if (!DesktopBridge::isOpenableUrl(address)) {
        engine::logInfo("openURL refused: \"%s\" is not an http or https address",
                        engine::printable(address).c_str());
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
