#include "platform/render/gl/Image.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::gl {

Color Image::color(int x, int y) const {
  const std::uint8_t* p = pixel(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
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
