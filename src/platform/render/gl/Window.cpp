#include "platform/render/gl/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/render/gl/WindowPlacement.h"

namespace engine::gl {

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::string reason = SDL_GetError();
  throw std::runtime_error(what + (reason.empty() ? "" : ": " + reason));
}

// The GL library loads its driver as a plugin and unloads it with the last
// display. Keeping it loaded for the whole run makes later windows quicker to
// open, and lets leak reports at exit name the driver instead of an unmapped address.
void keepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* module, size_t, void*) {
        if (module->dlpi_name && std::strstr(module->dlpi_name, "_dri.so")) {
          dlopen(module->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace

void Window::drawOffscreenWithoutDisplay() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

Window::Window(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("no display: SDL video could not start");
  // With no display SDL quietly falls back to its invisible offscreen driver; take that
  // only when it was asked for by name (screenshots and tests do).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also reads the variable
  if ((driver == "offscreen" || driver == "dummy") &&
      (!requested || SDL_strcasecmp(requested, driver.c_str()) != 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display: neither X11 nor Wayland is reachable (set DISPLAY, or "
                             "SDL_VIDEODRIVER=offscreen to draw without one)");
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect usable{0, 0, options.width, options.height};
  const bool knowsScreen = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  ScreenArea place = placeWindow(options.width, options.height, {usable.x, usable.y, usable.w, usable.h}, {});
  window_ = SDL_CreateWindow(options.title.c_str(), knowsScreen ? place.x : SDL_WINDOWPOS_CENTERED,
                             knowsScreen ? place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
  if (!window_) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + reason);
  }
  // The frame is known only once the window manager has framed the window: fit again with it.
  FrameBorders frame;
  SDL_PumpEvents();
  if (knowsScreen && !options.fullscreen &&
      SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0) {
    place = placeWindow(options.width, options.height, {usable.x, usable.y, usable.w, usable.h}, frame);
    SDL_SetWindowSize(window_, place.width, place.height);
    SDL_SetWindowPosition(window_, place.x, place.y);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no OpenGL 3.3 core context: " + reason);
  }
  if (epoxy_gl_version() < 33) {
    int version = epoxy_gl_version();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("OpenGL 3.3 is needed, the driver offers " +
                             std::to_string(version / 10) + "." + std::to_string(version % 10));
  }
  keepGlDriverLoaded();
  setVsync(options.vsync);
  glClearColor(options.backdrop.r, options.backdrop.g, options.backdrop.b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  swap();
  firstFrameShownAt_ = std::chrono::steady_clock::now();
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::pair<int, int> Window::sizeInPixels() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool Window::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setVsync(bool vsync) {
  // Adaptive vsync first (a late frame tears instead of waiting a whole refresh).
  if (vsync && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::gl
