/*
 * Holds the app's supplied values in one shared object and picks the promotion server address from
 * the host option or the built-in value.
 */
#include "AppSettings.h"

#include <engine/HostServices.h>

AppSettings& AppSettings::get() {
    // Never deleted, so references to it stay valid during program shutdown.
    static AppSettings* settings = new AppSettings();
    return *settings;
}

std::string AppSettings::withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string AppSettings::promotionServer() const {
    const std::string chosen = engine::hostServices().option(kPromotionServerOption);
    return chosen.empty() ? builtInPromotionServer_ : withoutTrailingSlash(chosen);
}
