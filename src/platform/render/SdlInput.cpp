/*
 * Turns SDL events into the named keys and canvas-space pointer events that UiInput queues. poll()
 * drains SDL's queue through handle(), which first offers an event to a full-screen ad and
 * otherwise sorts it by type, collecting window-level results in the returned WindowEvents.
 * Triggers and the left stick pass through setVirtualKey(), whose list of held names turns a
 * stream of positions into single presses and releases. Opened pads stay in pads_ until the
 * destructor closes them.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace engine {

namespace {
// Both limits apply to axis values divided by 32767, so a trigger counts as pressed from raw 8192
// and the stick as pushed from raw 11469 to either side.
constexpr float kTriggerThreshold = 0.25f;
constexpr float kStickDeadZone = 0.35f;
constexpr int kMousePointer = -1;

// Window pixels (origin top-left) to canvas units (origin bottom-left).
Vec2 toCanvas(SDL_Window* window, float x, float y) {
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
  Canvas::setAspect(static_cast<float>(w), static_cast<float>(h));
  float scale = 1 / Canvas::pixelsPerUnit(static_cast<float>(std::max(h, 1)));
  // SDL counts y down from the top, the canvas up from the bottom. With 2 pixels per unit and a
  // canvas 540 high, pixel (100, 1080) becomes (50, 0).
  return {x * scale, Canvas::screenRect().height - y * scale};
}

const char* padButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "PadA";
    case SDL_CONTROLLER_BUTTON_B: return "PadB";
    case SDL_CONTROLLER_BUTTON_X: return "PadX";
    case SDL_CONTROLLER_BUTTON_Y: return "PadY";
    case SDL_CONTROLLER_BUTTON_START: return "PadStart";
    case SDL_CONTROLLER_BUTTON_BACK: return "PadBack";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "PadLeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "PadRightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "PadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "PadDown";
    default: return nullptr;
  }
}
}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
  // Without controller support the constructor stops here with no pads; keyboard, mouse and touch
  // don't depend on it.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      if (auto* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
    }
  }
}

SdlInput::~SdlInput() {
  // SDL counts how often a controller is opened, so each entry gets its own close, even if one pad
  // was added twice.
  for (auto* pad : pads_) SDL_GameControllerClose(pad);
}

std::string SdlInput::keyName(int sdlKeycode) {
  switch (sdlKeycode) {
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_SPACE: return "Space";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_RETURN: return "Return";
    case SDLK_F11: return "F11";
    default: break;
  }
  std::string name = SDL_GetKeyName(sdlKeycode);
  return name;
}

SdlInput::WindowEvents SdlInput::poll(UiInput& input) {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, input, out);
  return out;
}

void SdlInput::setVirtualKey(UiInput& input, const std::string& key, bool down) {
  bool held = std::find(virtualHeld_.begin(), virtualHeld_.end(), key) != virtualHeld_.end();
  if (held == down) return;
  if (down) {
    virtualHeld_.push_back(key);
  } else {
    std::erase(virtualHeld_, key);
  }
  input.queueKey(key, down);
}

// The two keys can't both be held after this call, as the dead zone lies between their conditions;
// a stick resting inside it releases whichever was down.
void SdlInput::axis(UiInput& input, const std::string& negative, const std::string& positive, float value) {
  setVirtualKey(input, negative, value < -kStickDeadZone);
  setVirtualKey(input, positive, value > kStickDeadZone);
}

void SdlInput::handle(const SDL_Event& e, UiInput& input, WindowEvents& out) {
  // A full-screen ad takes every tap and the back key until it closes.
  SdkOverlay& ads = SdkOverlay::current();
  if (ads.takesInput()) {
    // Touches can also arrive as synthetic mouse events marked SDL_TOUCH_MOUSEID; skipping those
    // keeps one touch from counting as two taps.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
      ads.tap(toCanvas(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return;
    }
    if (e.type == SDL_FINGERDOWN) {
      int w = 1, h = 1;
      SDL_GetWindowSize(window_, &w, &h);
      ads.tap(toCanvas(window_, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)));
      return;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
      ads.back();
      return;
    }
    // Presses stop here while the ad is up, but releases go on to the switch, so a key or pointer
    // held when the ad opened still gets let go.
    bool gameInput = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN ||
                     e.type == SDL_CONTROLLERBUTTONDOWN;
    if (gameInput) return;
  }
  switch (e.type) {
    case SDL_QUIT: out.quit = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        out.focusLost = true;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      if (e.key.keysym.sym == SDLK_F11) {
        if (down) out.toggleFullscreen = true;
        break;
      }
      input.queueKey(keyName(e.key.keysym.sym), down);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input.queuePointerDown(kMousePointer, toCanvas(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input.queuePointerUp(kMousePointer, toCanvas(window_, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.queuePointerMove(kMousePointer, toCanvas(window_, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      int w = 1, h = 1;
      SDL_GetWindowSize(window_, &w, &h);
      // SDL gives finger positions as fractions of the window, so 0.5 across 1280 pixels is pixel
      // 640 before conversion.
      Vec2 at = toCanvas(window_, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
      // Keeps the low 31 bits of the 64-bit finger id, which fit an int without turning negative
      // and so can't equal kMousePointer.
      int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      if (e.type == SDL_FINGERDOWN) input.queuePointerDown(id, at);
      if (e.type == SDL_FINGERUP) input.queuePointerUp(id, at);
      if (e.type == SDL_FINGERMOTION) input.queuePointerMove(id, at);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (auto* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = padButtonName(e.cbutton.button)) input.queueKey(name, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) setVirtualKey(input, "PadRightTrigger", v > kTriggerThreshold);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) setVirtualKey(input, "PadLeftTrigger", v > kTriggerThreshold);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axis(input, "PadStickLeft", "PadStickRight", v);
      break;
    }
    default: break;
  }
}

}  // namespace engine
