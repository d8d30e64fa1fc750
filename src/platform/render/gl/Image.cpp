#include "platform/render/gl/Image.h"

#include <stb/stb_image_write.h>

#include <stdexcept>
#include <string>

namespace engine::gl {

Color Image::color(int x, int y) const {
  const std::uint8_t* p = pixel(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void writePng(const Image& image, const std::filesystem::path& path) {
  if (image.width <= 0 || image.height <= 0)
    throw std::runtime_error("cannot write " + path.string() + ": the image is empty");
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4))
    throw std::runtime_error("cannot write " + path.string() +
                             ": the folder is missing or not writable");
}

}  // namespace engine::gl
