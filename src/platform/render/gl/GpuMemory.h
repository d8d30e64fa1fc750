// What the graphics driver holds for the game's textures, renderbuffers and buffers,
// found by asking GL about every object name in use. A census for memory reports, not
// for frames: it visits names one by one.
#pragma once

#include <cstddef>

namespace engine::gl {

struct GpuMemory {
  std::size_t textureBytes = 0;  // every mipmap level
  std::size_t renderbufferBytes = 0;
  std::size_t bufferBytes = 0;
  int textures = 0, renderbuffers = 0, buffers = 0;
};

// Needs the GL context current; leaves the bindings as it found them. Texels are
// counted at the size drivers store them: 24-bit formats take 32 bits.
GpuMemory measureGpuMemory();

}  // namespace engine::gl
