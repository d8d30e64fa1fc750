// Shader programs and owned GL object names for the renderers (a GL context must be
// current for every call).
#pragma once

#include <epoxy/gl.h>

#include <string_view>
#include <utility>

namespace engine::gl {

// Compiles and links a vertex + fragment shader pair; throws std::runtime_error with the
// driver's log, prefixed by `name`, when either fails.
GLuint buildProgram(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource);

// An owned GL object name, deleted with the matching glDelete* call.
template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint name) : name_(name) {}
  ~GlName() { reset(); }
  GlName(GlName&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlName& operator=(GlName&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GLuint get() const { return name_; }
  void reset() {
    if (name_) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

void deleteProgram(GLuint name);
void deleteBuffer(GLuint name);
void deleteVertexArray(GLuint name);
void deleteTexture(GLuint name);
void deleteFramebuffer(GLuint name);
void deleteRenderbuffer(GLuint name);
GLuint newBuffer();
GLuint newVertexArray();
GLuint newTexture();

using Program = GlName<deleteProgram>;
using Buffer = GlName<deleteBuffer>;
using VertexArray = GlName<deleteVertexArray>;
using Texture = GlName<deleteTexture>;
using Framebuffer = GlName<deleteFramebuffer>;
using Renderbuffer = GlName<deleteRenderbuffer>;

}  // namespace engine::gl
