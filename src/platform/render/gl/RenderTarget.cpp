/*
 * Keeps a framebuffer with colour and depth renderbuffers, draws into it at one size and copies it
 * to the window at another. bind() has to come before blitToWindow(), which reads the size and
 * storage that the last bind() left. Both need a current GL context.
 */
#include "platform/render/gl/RenderTarget.h"

namespace engine::gl {

void RenderTarget::bind(int width, int height) {
  if (!framebuffer_.get()) {
    GLuint fbo = 0, renderbuffers[2] = {};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, renderbuffers);
    framebuffer_ = Framebuffer(fbo);
    color_ = Renderbuffer(renderbuffers[0]);
    depth_ = Renderbuffer(renderbuffers[1]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  // The framebuffer is already bound here, so an unchanged size costs no reallocation. New storage
  // has undefined contents and must be redrawn.
  if (width == width_ && height == height_) return;
  glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
  width_ = width;
  height_ = height;
}

void RenderTarget::blitToWindow(int windowWidth, int windowHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied; GL allows linear filtering for no other buffer.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  // Resets the read and draw bindings together.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::gl
