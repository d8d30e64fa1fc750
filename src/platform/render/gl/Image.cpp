#include "platform/render/gl/Image.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::gl {

Color Image::color(int x, int y) const {
  const std::uint8_t* p = pixel(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void roundCorners(Image& image, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(image.width, image.height) * 0.5f);
  const int reach = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < image.height; ++y) {
    // Distance into a corner's square, from its circle's centre.
    const float dy = std::max({radius - (y + 0.5f), (y + 0.5f) - (image.height - radius), 0.0f});
    if (dy <= 0) continue;
    for (int x = 0; x < image.width; ++x) {
      if (x >= reach && x < image.width - reach) continue;
      const float dx = std::max({radius - (x + 0.5f), (x + 0.5f) - (image.width - radius), 0.0f});
      const float cover = std::clamp(radius + 0.5f - std::hypot(dx, dy), 0.0f, 1.0f);
      for (int c = 0; c < 4; ++c) image.pixel(x, y)[c] = static_cast<std::uint8_t>(std::lround(image.pixel(x, y)[c] * cover));
    }
  }
}

namespace {
// Where the encoder's bytes go; the first short write is remembered, since the
// encoder itself cannot report one.
struct PngSink {
  std::FILE* file;
  int error = 0;
};

void writeToSink(void* context, void* data, int size) {
  auto& sink = *static_cast<PngSink*>(context);
  const auto bytes = static_cast<std::size_t>(size);
  if (sink.error == 0 && std::fwrite(data, 1, bytes, sink.file) != bytes) sink.error = errno != 0 ? errno : EIO;
}
}  // namespace

void writePng(const Image& image, const std::filesystem::path& path) {
  auto fail = [&](const std::string& why) { return std::runtime_error("cannot write " + path.string() + ": " + why); };
  if (image.width <= 0 || image.height <= 0) throw fail("the image is empty");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw fail(std::strerror(errno));
  PngSink sink{file};
  errno = 0;
  const bool encoded = stbi_write_png_to_func(writeToSink, &sink, image.width, image.height, 4, image.rgba.data(),
                                              image.width * 4) != 0;
  // A full disk often shows only when the last buffer is flushed on close.
  if (std::fclose(file) != 0 && sink.error == 0) sink.error = errno != 0 ? errno : EIO;
  if (encoded && sink.error == 0) return;
  // A torn picture is worse than none; a device such as /dev/full is left alone.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
  throw fail(encoded ? std::strerror(sink.error) : "the picture could not be encoded");
}

}  // namespace engine::gl
