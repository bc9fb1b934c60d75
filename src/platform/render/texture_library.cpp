// Named images drawn by content.
#include "platform/render/texture_library.h"

#include <cmath>
#include <stdexcept>

namespace qv {

// Images live in a map keyed by name. The painter and face overloads build a byte buffer and pass
// it to the byte overload, which checks the input and sets the version. Replacing assigns into the
// existing map node, so references handed out earlier stay valid and show the new image until that
// name is removed.
Color Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes a pixel, row after row: in an image 10 wide, x = 3, y = 2 starts at byte (2 * 10 +
  // 3) * 4 = 92.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

const Texture& TextureLibrary::add(std::string name, int width, int height, std::vector<std::uint8_t> pixels) {
  if (name.empty()) throw std::invalid_argument("TextureLibrary: a texture needs a name");
  if (width < 1 || height < 1)
    throw std::invalid_argument("TextureLibrary: texture \"" + name + "\" has size " + std::to_string(width) + " x " +
                                std::to_string(height));
  const std::size_t want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (pixels.size() != want)
    throw std::invalid_argument("TextureLibrary: texture \"" + name + "\" has " + std::to_string(pixels.size()) +
                                " bytes, expected " + std::to_string(want));
  auto it = textures_.find(name);
  // A name that was removed and then added again starts over at 1.
  std::uint32_t version = it == textures_.end() ? 1 : it->second.version + 1;
  // The name is copied because the insertion below still needs it as the key. The empty face means
  // that plain pixels replace an earlier face as well.
  Texture t{name, width, height, std::move(pixels), version, std::nullopt};
  if (it == textures_.end()) return textures_.emplace(std::move(name), std::move(t)).first->second;
  it->second = std::move(t);
  return it->second;
}

const Texture& TextureLibrary::add(std::string name, int width, int height,
                                   const std::function<Color(int x, int y)>& paint) {
  if (!paint) throw std::invalid_argument("TextureLibrary: texture \"" + name + "\" has no painter");
  // Hands the bad size on to be rejected there; allocating first would turn a negative side into a
  // huge count.
  if (width < 1 || height < 1) return add(std::move(name), width, height, std::vector<std::uint8_t>{});
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Color c = paint(x, y);
      px[i++] = colorByte(c.r);
      px[i++] = colorByte(c.g);
      px[i++] = colorByte(c.b);
      px[i++] = colorByte(c.a);
    }
  return add(std::move(name), width, height, std::move(px));
}

const Texture& TextureLibrary::add(std::string name, TextureFace face) {
  const Color c = face.bottom;
  // Kept because the call below moves the name away before the lookup.
  const std::string key = name;
  add(std::move(name), 1, 1, {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)});
  Texture& t = textures_.find(key)->second;
  // Set last, since the byte overload stores the entry without a face.
  t.face = std::move(face);
  return t;
}

const Texture* TextureLibrary::get(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : &it->second;
}

bool TextureLibrary::remove(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) return false;
  textures_.erase(it);
  return true;
}

}  // namespace qv
