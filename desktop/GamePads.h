#pragma once
// SDL's game controllers for the windowed host: every controller present at the start and every
// one plugged in later (keyed by SDL's instance id) feeds PadInput; one unplugged releases what
// it held. Mappings: the database built into SDL, then "gamecontrollerdb.txt" in the data
// directory, then the file named by SDL_GAMECONTROLLERCONFIG_FILE (later lines win).
#include <SDL.h>

#include <map>
#include <string>

#include "PadInput.h"

namespace desktop {

class GamePads {
public:
    explicit GamePads(PadInput& input) : input_(input) {}
    ~GamePads() { close(); }
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Starts SDL's controller subsystem, loads the mapping files and opens the controllers
    // present. False (logged) when the subsystem cannot start: the game runs without them.
    bool open(const std::string& dataDir);
    void close();
    // Handles a controller event; false for any other event.
    bool handleEvent(const SDL_Event& e);
    size_t connected() const { return controllers_.size(); }

private:
    void loadMappings(const std::string& path, bool mustExist);
    void add(int deviceIndex);
    void remove(SDL_JoystickID id);

    PadInput& input_;
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace desktop
