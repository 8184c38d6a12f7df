#pragma once
// A stand-in game for host tests: one full-window touch layer and a key delegate that record
// what reaches the engine, and log it ("probe: ..." lines) for runs in another process.
#include <string>
#include <vector>

#include "GameEntry.h"

namespace probe {

struct Record {
    std::vector<std::string> events;  // "began 100 760", "key-down left", "background", ...
    int launches = 0;
};
Record& record();

// quitAfterTouch: the host is asked to quit once a touch has ended (windowed runs).
desktop::GameEntry entry(bool quitAfterTouch);

}  // namespace probe
