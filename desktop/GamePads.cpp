/*
 * Brings SDL's game controllers to PadInput as named buttons, stick deflections and trigger pulls.
 * open() starts the subsystem, loads the mappings and then opens what is plugged in. From there
 * handleEvent() keeps the map of open controllers in step with SDL's added and removed events, and
 * passes on input from controllers in that map. A controller leaves through remove() or close(),
 * and both release its held input before closing its handle. The PadInput must outlive this
 * object, because the destructor closes too.
 */
#include "GamePads.h"

#include <algorithm>

#include <sys/stat.h>
#include <cstdlib>

#include "engine/Log.h"

namespace desktop {
namespace {

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// SDL's axis range is -32768..32767; the stick's deflection is -1..1.
float deflection(Sint16 value) { return value < 0 ? value / 32768.0f : value / 32767.0f; }

}  // namespace

bool GamePads::open(const std::string& dataDir) {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::logWarn("controllers: none (%s)", SDL_GetError());
        return false;
    }
    started_ = true;
    // Mappings come before the loop below: SDL_IsGameController() accepts only joysticks that have
    // a mapping, so a device known just from these files would otherwise be passed over.
    loadMappings(dataDir + "/gamecontrollerdb.txt", false);
    const char* named = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE");
    if (named && *named) loadMappings(named, true);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) add(i);
    return true;
}

void GamePads::close() {
    if (!started_) return;
    started_ = false;
    for (auto& [id, controller] : controllers_) {
        input_.releaseDevice(id);
        SDL_GameControllerClose(controller);
    }
    controllers_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// An optional file that is absent is skipped in silence. A path the user named goes to SDL even
// when nothing is there, so that the failure is logged.
void GamePads::loadMappings(const std::string& path, bool mustExist) {
    if (!mustExist && !fileExists(path)) return;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0)
        engine::logWarn("controllers: cannot read mappings from %s (%s)", path.c_str(), SDL_GetError());
    else
        engine::logInfo("controllers: %d mappings added from %s", added, path.c_str());
}

void GamePads::add(int deviceIndex) {
    // Device indexes shift as devices come and go; the instance id stays with one connection, so
    // it is the map's key.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Controllers present at the start are announced once more by an "added" event.
    if (id < 0 || controllers_.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::logWarn("controllers: cannot open device %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    engine::logInfo("controllers: %d connected (%s)", static_cast<int>(id), name ? name : "no name");
}

void GamePads::remove(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    // SDL also reports the removal of devices that failed to open here; there is nothing to
    // release for those.
    if (it == controllers_.end()) return;
    input_.releaseDevice(id);
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    engine::logInfo("controllers: %d disconnected", static_cast<int>(id));
}

bool GamePads::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        // `which` is a device index in this event, but an instance id in the removed, button and
        // axis events.
        case SDL_CONTROLLERDEVICEADDED: add(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: remove(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Input from a controller that is not open is dropped, yet still counts as handled.
            if (!controllers_.count(e.cbutton.which)) return true;
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name) input_.button(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (!controllers_.count(e.caxis.which)) return true;
            // Only the left stick and the two triggers are used. A trigger's negative values
            // become 0, so it runs from 0 to 1: a raw 32767 gives 1.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                input_.stick(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY,
                             deflection(e.caxis.value));
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                     e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                input_.trigger(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               std::max(0.0f, deflection(e.caxis.value)));
            return true;
        default: return false;
    }
}

}  // namespace desktop
