// Reading back what the GPU drew: pixel checks in tests and PNG screenshots.
#pragma once

#include <filesystem>

#include "platform/render/gl/Image.h"

namespace engine::gl {

class Window;

// The window's back buffer (after drawing, before swap), top row first, opaque.
Image readBackBuffer(int width, int height);

// Saves the window's back buffer as a PNG: call after drawing the frame, before swap().
// Throws std::runtime_error naming the path when the file cannot be written.
void screenshot(const Window& window, const std::filesystem::path& path);

}  // namespace engine::gl
