/*
 * Takes a census by probing object names in turn, binding each one found and adding up its size.
 * Binding is how the sizes are queried, so measureGpuMemory saves the three bindings it disturbs
 * and restores them at the end. GL errors serve as a signal along the way, so the error queue is
 * emptied before the first probe.
 */
#include "platform/render/gl/GpuMemory.h"

#include <epoxy/gl.h>

#include <bit>

namespace engine::gl {

namespace {

// GL hands out the lowest free names, so the names in use are dense: past this many
// unused names after the last one found there are no more.
constexpr GLuint kNamesPastLastFound = 1024;

// Each hit moves the stopping point on: if the last name found is 5, the probing ends after 1029.
// With no objects at all it stops after 1024 probes.
template <typename IsName, typename Visit>
void forEachName(IsName isName, Visit visit) {
  for (GLuint name = 1, lastFound = 0; name <= lastFound + kNamesPastLastFound; ++name) {
    if (!isName(name)) continue;
    lastFound = name;
    visit(name);
  }
}

// Rounds a texel up to a power of two bits: 24 becomes 32, or 4 bytes, and 40 (float depth plus
// stencil) becomes 64, or 8 bytes.
std::size_t storedBytes(GLint bits) {
  return bits <= 0 ? 0 : std::bit_ceil(static_cast<unsigned>(bits)) / 8;
}

std::size_t textureBytes(GLuint texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  if (glGetError() != GL_NO_ERROR) return 0;  // not a 2D texture: the game makes none
  std::size_t bytes = 0;
  // Walks the mipmap levels until one has no size. A 4x4 texture at 32 bits with all its levels
  // counts 64 + 16 + 4 = 84 bytes.
  for (GLint level = 0;; ++level) {
    GLint width = 0, height = 0, bits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0 || glGetError() != GL_NO_ERROR) break;
    for (GLenum channel : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE,
                           GL_TEXTURE_DEPTH_SIZE, GL_TEXTURE_STENCIL_SIZE}) {
      GLint size = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, channel, &size);
      bits += size;
    }
    bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * storedBytes(bits);
  }
  return bytes;
}

std::size_t renderbufferBytes(GLuint renderbuffer) {
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  GLint width = 0, height = 0, samples = 0, bits = 0;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
  for (GLenum channel : {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
                         GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE}) {
    GLint size = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, channel, &size);
    bits += size;
  }
  if (width <= 0 || height <= 0) return 0;
  // A multisampled buffer stores every sample, while a sample count of 0 means one value per
  // pixel.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * storedBytes(bits) *
         static_cast<std::size_t>(samples > 1 ? samples : 1);
}

std::size_t bufferBytes(GLuint buffer) {
  // The copy-read target plays no part in drawing, so binding here leaves the vertex array's index
  // buffer alone.
  glBindBuffer(GL_COPY_READ_BUFFER, buffer);
  GLint size = 0;
  glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

}  // namespace

GpuMemory measureGpuMemory() {
  GLint texture = 0, renderbuffer = 0, buffer = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
  glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &buffer);
  // Errors left by earlier calls would otherwise make textureBytes() take a good texture for one
  // of another kind and count it as 0 bytes.
  while (glGetError() != GL_NO_ERROR) {
  }

  GpuMemory memory;
  forEachName(glIsTexture, [&](GLuint name) {
    memory.textureBytes += textureBytes(name);
    ++memory.textures;
  });
  forEachName(glIsRenderbuffer, [&](GLuint name) {
    memory.renderbufferBytes += renderbufferBytes(name);
    ++memory.renderbuffers;
  });
  forEachName(glIsBuffer, [&](GLuint name) {
    memory.bufferBytes += bufferBytes(name);
    ++memory.buffers;
  });

  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
  glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(buffer));
  return memory;
}

}  // namespace engine::gl
