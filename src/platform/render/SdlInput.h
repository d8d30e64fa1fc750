#pragma once
// Reads the window's SDL events and hands them to the engine's input system in
// the same form the script driver uses: pointer and touch events in canvas
// units, keys by name, and game-controller buttons, triggers and stick as
// named virtual keys ("PadA", "PadStart", "PadRightTrigger", "PadLeft", ...).
#include <string>
#include <vector>

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace engine {

class UiInput;

class SdlInput {
 public:
  struct WindowEvents {
    bool quit = false;
    bool toggleFullscreen = false;
    bool focusLost = false;
  };

  explicit SdlInput(SDL_Window* window);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;

  // Drains SDL's queue into `input`; window-level events come back.
  WindowEvents poll(UiInput& input);

  // SDL's key name for a keycode in our spelling: "Up", "W", "Space", "Escape", ...
  static std::string keyName(int sdlKeycode);

 private:
  void handle(const SDL_Event& e, UiInput& input, WindowEvents& out);
  void axis(UiInput& input, const std::string& negative, const std::string& positive, float value);
  void setVirtualKey(UiInput& input, const std::string& key, bool down);

  SDL_Window* window_;
  std::vector<SDL_GameController*> pads_;
  std::vector<std::string> virtualHeld_;
};

}  // namespace engine
