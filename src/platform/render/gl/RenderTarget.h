// An offscreen colour + depth framebuffer of a chosen size, scaled up onto the window.
#pragma once

#include "platform/render/gl/GlProgram.h"

namespace engine::gl {

class RenderTarget {
 public:
  // Binds the target for drawing, (re)creating its storage when the size changed.
  void bind(int width, int height);
  // Scales the picture onto the window's framebuffer (bilinear), leaving that bound.
  void blitToWindow(int windowWidth, int windowHeight) const;

 private:
  Framebuffer framebuffer_;
  Renderbuffer color_, depth_;
  int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
