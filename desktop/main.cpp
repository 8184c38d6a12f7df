// The desktop host's entry point; everything else is in the tessel_desktop library.
#include <string>
#include <vector>

#include "DesktopHost.h"

int main(int argc, char** argv) {
    return desktop::hostMain(std::vector<std::string>(argv + 1, argv + argc), desktop::gameEntry());
}
