// Counts known GL objects in an offscreen window. Skips when the machine cannot make an
// OpenGL 3.3 context.
#include "platform/render/gl/GpuMemory.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/render/gl/Window.h"

namespace engine::gl {
namespace {

// Makes two textures, a buffer and a renderbuffer of known size, and checks that measureGpuMemory
// reports exactly their counts and bytes. The measurements are compared as differences from one
// taken before the objects exist, so whatever the window itself holds drops out. A last
// measurement after deletion must bring texture and buffer bytes back to the start.
TEST(GpuMemory, CountsEveryLevelOfTexturesAndTheSizesOfBuffersAndRenderbuffers) {
  // Must come before the Window is made, because SDL reads this variable when its video part
  // starts. The final 1 replaces a value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(Window::Options{"memory test", 64, 64, false, false});
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "no OpenGL context here: " << e.what();
  }
  const GpuMemory before = measureGpuMemory();

  GLuint textures[2], buffer, renderbuffer;
  glGenTextures(2, textures);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glTexStorage2D(GL_TEXTURE_2D, 3, GL_RGBA8, 64, 32);  // 64x32 + 32x16 + 16x8 texels of 4 bytes
  glBindTexture(GL_TEXTURE_2D, textures[1]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 100, 10, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glBindTexture(GL_TEXTURE_2D, textures[0]);  // must still be bound afterwards
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, 1000, nullptr, GL_STATIC_DRAW);
  glGenRenderbuffers(1, &renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 20, 10);  // stored in 32 bits

  const GpuMemory after = measureGpuMemory();
  EXPECT_EQ(after.textures - before.textures, 2);
  // The first texture has 2048 + 512 + 128 = 2688 texels, 10752 bytes; the second adds 1000 texels
  // of 2 bytes, so the difference is 12752.
  EXPECT_EQ(after.textureBytes - before.textureBytes, (64 * 32 + 32 * 16 + 16 * 8) * 4u + 100 * 10 * 2u);
  EXPECT_EQ(after.buffers - before.buffers, 1);
  EXPECT_EQ(after.bufferBytes - before.bufferBytes, 1000u);
  EXPECT_EQ(after.renderbuffers - before.renderbuffers, 1);
  EXPECT_EQ(after.renderbufferBytes - before.renderbufferBytes, 20 * 10 * 4u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), textures[0]);

  glDeleteTextures(2, textures);
  glDeleteBuffers(1, &buffer);
  glDeleteRenderbuffers(1, &renderbuffer);
  const GpuMemory freed = measureGpuMemory();
  EXPECT_EQ(freed.textureBytes, before.textureBytes);
  EXPECT_EQ(freed.bufferBytes, before.bufferBytes);
}

}  // namespace
}  // namespace engine::gl
