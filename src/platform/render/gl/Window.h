// The game window: an SDL2 window with an OpenGL 3.3 core context made current on the
// calling thread. GL entry points come from libepoxy, which needs no set-up call.
//
// Works on X11/Wayland and with SDL_VIDEODRIVER=offscreen (EGL, no display server).
// The window does not read events: whoever owns input polls SDL (sdlWindow() identifies
// this window in them). Resizes need no call: sizeInPixels() asks SDL every time.
//
// Create the window before any renderer and destroy it after them (GL objects die with
// the context).
#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "platform/render/gl/RenderMath.h"

struct SDL_Window;

namespace engine::gl {

class Window {
 public:
  struct Options {
    std::string title = "Stuntway";
    int width = 1280;   // in screen coordinates; ignored for the size when fullscreen
    int height = 720;
    bool fullscreen = false;  // desktop-resolution fullscreen
    bool vsync = true;
    // The window shows this colour the moment it opens, before any renderer is built
    // (the game's loading backdrop), so the player sees a drawn frame at once.
    Color backdrop{0, 0, 0, 1};
  };

  // Throws std::runtime_error with a one-line reason when there is no display or no
  // OpenGL 3.3 (the caller can fall back to running headless). SDL's invisible offscreen
  // driver counts as no display unless SDL_VIDEODRIVER=offscreen asks for it.
  explicit Window(const Options& options);
  Window() : Window(Options{}) {}
  // Lets windows opened from now on draw through the offscreen driver when there is no
  // display (pictures made without one), unless SDL_VIDEODRIVER names a driver. An SDL
  // hint, not the environment, which other threads may be reading.
  static void drawOffscreenWithoutDisplay();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels (differs from the window size on high-DPI screens).
  std::pair<int, int> sizeInPixels() const;
  bool isFullscreen() const;
  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  void setVsync(bool vsync);
  void setTitle(const std::string& title);
  void swap();  // show the frame drawn into the back buffer

  SDL_Window* sdlWindow() const { return window_; }
  // When the backdrop frame was shown.
  std::chrono::steady_clock::time_point firstFrameShownAt() const { return firstFrameShownAt_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::chrono::steady_clock::time_point firstFrameShownAt_;
};

}  // namespace engine::gl
