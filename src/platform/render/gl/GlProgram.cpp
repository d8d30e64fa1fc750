/*
 * Builds shader programs and supplies the create and delete functions behind the owned GL names. A
 * program is built by compiling each stage and then linking, and whatever was created before a
 * failure is deleted before the exception leaves.
 */
#include "platform/render/gl/GlProgram.h"

#include <stdexcept>
#include <string>

namespace engine::gl {

namespace {

// The length is passed explicitly because a string_view need not end in a null character. The log
// is read before the shader is deleted, since it goes with it.
GLuint compile(std::string_view name, GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) +
                             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GLuint buildProgram(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource) {
  GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is only marked for deletion, so it lives until the program
  // goes. This also leaves just the program to delete if linking failed.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string(name) + " shaders do not link: " + log);
  }
  return program;
}

// These wrappers give every kind of object the one-name signature that GlName takes as its
// template argument; most GL calls want a count and an array.
void deleteProgram(GLuint name) { glDeleteProgram(name); }
void deleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void deleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void deleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void deleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void deleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }

// The name is returned unowned: the caller must wrap it in the matching GlName or delete it.
GLuint newBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return name;
}
GLuint newVertexArray() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return name;
}
GLuint newTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return name;
}

}  // namespace engine::gl
