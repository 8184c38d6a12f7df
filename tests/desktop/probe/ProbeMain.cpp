// The desktop host around the probe game (for runs under Xvfb).
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "ProbeApp.h"

int main(int argc, char** argv) {
    return desktop::hostMain(std::vector<std::string>(argv + 1, argv + argc), probe::entry(true));
}
