// The desktop host around the probe game (for runs under Xvfb). It quits once a touch has ended,
// unless started with --stay (the test ends it).
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "ProbeApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool stay = std::erase(args, "--stay") > 0;
    return desktop::hostMain(args, probe::entry(!stay));
}
