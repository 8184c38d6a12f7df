#pragma once
// The one random source of the engine and the games. Every random draw goes through
// engine::random(); the default is the C library's arc4random. Tests install a seeded source.
#include <cstdint>
#include <functional>

namespace engine {

std::uint32_t random();

// Replaces the source (an empty function restores arc4random).
void setRandomSource(std::function<std::uint32_t()> source);
// Installs a deterministic generator seeded with `seed` (same seed, same sequence).
void seedRandom(std::uint64_t seed);
void resetRandomSource();

}  // namespace engine
