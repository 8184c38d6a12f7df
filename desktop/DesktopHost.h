#pragma once
// The desktop host: turns the command line into a running game. SDL window, renderer and audio
// (or the offscreen renderer and recorded audio with --headless), fixed 1/60 s frames, mouse and
// finger input as touches, keys and game controllers to the engine's key dispatcher, focus loss and minimising as
// "entered background", replayed input, screenshots.
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameEntry.h"

namespace desktop {

// Parses `args` (without the program name) and runs. Returns the exit status: 0 after a normal
// end, 2 for a bad command line, input script or start screen (one line on stderr), 1 when the
// window, renderer or game cannot start.
int hostMain(const std::vector<std::string>& args, const GameEntry& entry);

// Runs with parsed options (same statuses).
int runHost(const Options& options, const GameEntry& entry);

}  // namespace desktop
