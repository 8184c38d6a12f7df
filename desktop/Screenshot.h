#pragma once
// PNG files of frames.
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Writes RGBA pixels (top row first) as a PNG. False, with the reason in *error, on failure.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error);

}  // namespace desktop
