// PNG files of the rendered picture, as the screen service's capture asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// An RGBA8 picture with rows from the bottom up (as OpenGL reads them back).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Writes the picture top row first, as image viewers expect; false when the
// picture is empty or inconsistent or the file cannot be written.
bool writePng(const std::string& path, const Picture& picture);
// Reads a PNG back (rows bottom up, RGBA8); an empty picture on failure.
[[nodiscard]] Picture readPng(const std::string& path);

}  // namespace qv
