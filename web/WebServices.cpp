#include "WebServices.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, tessel_navigator_online, (), { return navigator.onLine ? 1 : 0; });
// clang-format on

namespace web {

bool WebServices::isOnline() const { return tessel_navigator_online() != 0; }

}  // namespace web
