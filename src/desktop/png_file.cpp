// stb_image_write and stb_image from Debian's libstb (the implementations
// live in the library, so no STB_*_IMPLEMENTATION here).
#include "desktop/png_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace qv {

bool writePng(const std::string& path, const Picture& picture) {
  if (path.empty() || picture.width < 1 || picture.height < 1 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
    return false;
  // Flipped by hand: stbi_flip_vertically_on_write is process-wide state.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  std::vector<std::uint8_t> top(picture.pixels.size());
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(top.data() + row * y, picture.pixels.data() + row * (picture.height - 1 - y), row);
  return stbi_write_png(path.c_str(), picture.width, picture.height, 4, top.data(), static_cast<int>(row)) != 0;
}

Picture readPng(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
  if (!data) return {};
  const std::size_t row = static_cast<std::size_t>(p.width) * 4;
  p.pixels.resize(row * p.height);
  for (int y = 0; y < p.height; ++y) std::memcpy(p.pixels.data() + row * y, data + row * (p.height - 1 - y), row);
  stbi_image_free(data);
  return p;
}

}  // namespace qv
