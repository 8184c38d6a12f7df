#include "engine/Random.h"

#include <stdlib.h>
#include <unistd.h>

namespace engine {

namespace {
std::function<std::uint32_t()>& source() {
    static std::function<std::uint32_t()> s;
    return s;
}

// splitmix64: small, fast, and every seed gives a full-quality stream.
struct SplitMix {
    // Advances on each call, so equal seeds replay equal sequences.
    std::uint64_t state;
    std::uint32_t operator()() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
};
}  // namespace

std::uint32_t random() {
    auto& s = source();
    if (s) return s();
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues (emscripten's libc has no arc4random); it does not fail.
    std::uint32_t value = 0;
    ::getentropy(&value, sizeof value);
    return value;
#else
    return ::arc4random();
#endif
}

void setRandomSource(std::function<std::uint32_t()> s) { source() = std::move(s); }
void seedRandom(std::uint64_t seed) { source() = SplitMix{seed}; }
// An empty function makes random() fall back again.
void resetRandomSource() { source() = nullptr; }

}  // namespace engine
