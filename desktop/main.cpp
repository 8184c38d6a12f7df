// The desktop host's entry point; everything else is in the tessel_desktop library.
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "DesktopHost.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures (a scaled background is megabytes) come and go with the window's size and the
    // scenes: large blocks are mapped on their own and given back when freed. Left to itself the
    // allocator raises this threshold after the first such free, and the heap keeps the memory.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return desktop::hostMain(std::vector<std::string>(argv + 1, argv + argc), desktop::gameEntry());
}
