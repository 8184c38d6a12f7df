#pragma once
// A demonstration of the engine layer, run by the host while the game's screens are not built in:
// a coloured backdrop, rotating and tinted sprites, a clipped panel, labels, a filling bar and
// particles. A touch sets off an explosion where it lands (and logs the point).
#include <memory>

#include "engine/Application.h"

namespace desktop {

std::unique_ptr<engine::Application> createDemoApp();

}  // namespace desktop
