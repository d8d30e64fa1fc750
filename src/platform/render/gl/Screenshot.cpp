/*
 * Reads finished pixels back from GL as a top-down opaque image, and saves the window's picture by
 * binding framebuffer 0 before that same read. The read itself uses whichever framebuffer is bound
 * for reading.
 */
#include "platform/render/gl/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/render/gl/Window.h"

namespace engine::gl {

Image readBackBuffer(int width, int height) {
  Image image(width, height);
  if (width <= 0 || height <= 0) return image;
  GLint framebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  // GL_BACK names a buffer of the window only; an offscreen framebuffer keeps the attachment it
  // already reads from.
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL rows start at the bottom; flip them, and make the picture opaque (the window's
  // alpha channel holds whatever blending left there).
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  // Half the rows suffice: at height 5, rows 0-4 and 1-3 swap and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = image.pixel(0, y);
    std::uint8_t* bottom = image.pixel(0, height - 1 - y);
    std::copy(top, top + row.size(), row.begin());
    std::copy(bottom, bottom + row.size(), top);
    std::copy(row.begin(), row.end(), bottom);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void screenshot(const Window& window, const std::filesystem::path& path) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  auto [width, height] = window.sizeInPixels();
  writePng(readBackBuffer(width, height), path);
}

}  // namespace engine::gl
