// An RGBA8 picture in memory (rows top to bottom) and PNG output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/render/gl/RenderMath.h"

namespace engine::gl {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  Color color(int x, int y) const;  // channels 0..1
};

// Cuts the corners round by `radius` pixels: outside they turn see-through, over a
// pixel's width at the edge partly so (alpha premultiplied into the colours).
void roundCorners(Image& image, float radius);

// Throws std::runtime_error naming the path when the file cannot be written.
void writePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine::gl
