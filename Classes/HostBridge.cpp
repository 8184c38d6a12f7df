/*
 * Passes the game's requests to the one installed bridge, showing each command and rating request
 * to an observer first, so that observers see them even when no bridge is installed.
 */
#include "HostBridge.h"

#include "RatingCallbacks.h"

#include <engine/Log.h>

namespace {

HostBridge* g_bridge = nullptr;
HostBridge::CommandObserver g_commandObserver;
HostBridge::RateObserver g_rateObserver;

}  // namespace

void HostBridge::install(HostBridge* bridge) { g_bridge = bridge; }
HostBridge* HostBridge::installed() { return g_bridge; }

void HostBridge::setCommandObserver(CommandObserver observer) { g_commandObserver = std::move(observer); }
void HostBridge::setRateObserver(RateObserver observer) { g_rateObserver = std::move(observer); }

void java_funcType2(const std::string& command, const std::string& argument) {
    if (g_commandObserver) g_commandObserver(command, argument);
    if (g_bridge) g_bridge->command(command, argument);
}

bool java_getNetworkStatus() { return g_bridge && g_bridge->networkAvailable(); }

bool java_KaRateHandle(const std::string& message, int64_t handle) {
    engine::logInfo("java_KaRate");
    if (g_rateObserver) g_rateObserver(message, handle);
    return g_bridge && g_bridge->rate(message, handle);
}

void java_KaRate(const std::string& message, engine::CallFuncWithObject* callback) {
    if (callback == nullptr) return;
    RatingCallbacks& callbacks = RatingCallbacks::instance();
    const int64_t handle = callbacks.issue(callback);
    // The handle is issued before the request leaves because the host answers by handle. When
    // delivery fails no answer will come, so the handle is withdrawn at once and the callback is
    // not kept waiting.
    if (!java_KaRateHandle(message, handle)) callbacks.withdraw(handle);
}
