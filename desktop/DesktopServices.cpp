/*
 * Gives the promotion address for one option name, otherwise an empty string.
 */
#include "DesktopServices.h"

namespace desktop {

std::string DesktopServices::option(const std::string& name) const {
    return name == AppSettings::kPromotionServerOption ? promotionUrl_ : std::string();
}

}  // namespace desktop
