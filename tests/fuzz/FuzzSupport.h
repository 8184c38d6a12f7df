#pragma once
// Shared by the fuzz targets: a fresh engine once per process (temporary asset and writable
// directories, logs kept quiet) and a check that stops the run the way a sanitizer would.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Sets up the engine for this process: asset root and writable directory under a new temporary
// directory, a manual clock, the log dropped. Returns the temporary directory (with '/').
const std::string& setUpEngine();
// Releases what the last input left in the autorelease pool.
void drainPool();
// Aborts (so libFuzzer keeps the input as a crash) when `ok` is false.
void require(bool ok, const char* what);

}  // namespace fuzz
