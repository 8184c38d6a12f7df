/*
 * Hands out the host services last set, which are never deleted here, or a default.
 */
#include "engine/HostServices.h"

namespace engine {
namespace {
HostServices defaultServices;
HostServices* current = nullptr;
}  // namespace

HostServices& hostServices() { return current ? *current : defaultServices; }

void setHostServices(HostServices* services) { current = services; }

}  // namespace engine
