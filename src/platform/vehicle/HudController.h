#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Statics.h"

namespace engine {

class Button;
class GameObject;
class Slider;

// One on-screen pedal, steering or nitro control (gasPedal, brakePedal,
// steerLeft, steerRight, nitroButton), on the object of its Button (and, for a sliding pedal, its
// Slider). Pointer down presses it, pointer up releases it; while pressed its
// input rises towards 1 at `sensitivity` per second and falls back at `gravity`
// per second after. The car adds every active control's input to the keys'.
//
// Each frame, in this order: hooks.onUpdateBegin; a control whose button or
// slider is not interactable reads 0 and stops there; a sliding pedal takes the
// slider's value while pressed; a button pedal ramps and then calls
// hooks.afterInput; the input is clamped to 0..1.
class HudController : public Component {
 public:
  struct Hooks {
    std::function<void(HudController&)> onUpdateBegin;  // first thing every frame
    std::function<void(HudController&)> onPressed;      // after pressing is set
    std::function<void(HudController&)> onReleased;     // after pressing is cleared
    std::function<void(HudController&)> afterInput;     // after a button pedal's ramp, before the clamp
  };
  static inline Static<Hooks> hooks{};

  bool isGas = false;
  bool isBrake = false;
  bool isSteerLeft = false;
  bool isSteerRight = false;
  bool isNitro = false;  // fires the nitro while held
  // The cars' root objects, by car index.
  std::vector<Handle<GameObject>> cars;

  bool pressing = false;
  float input = 0;            // 0..1
  bool timeComplete = false;  // the game's score interval flag
  float sensitivity = 4;      // input per second while pressed
  float gravity = 6;          // input per second back to 0 once released

  Button* button() const;
  Slider* slider() const;

  // Pointer down and up; the Button's listeners call these.
  void pressed();
  void released();

  // Controls active now, in the order they were enabled.
  static const std::vector<HudController*>& active() { return active_.get(); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void describe(Json& out) const override;

 private:
  void listen();
  void findControls() const;

  bool listening_ = false;
  // The button and slider, looked for again only after components were added
  // (an object's components are never taken away one by one).
  mutable Button* button_ = nullptr;
  mutable Slider* slider_ = nullptr;
  mutable std::size_t componentsSeen_ = 0;
  static inline Static<std::vector<HudController*>> active_{};
};

}  // namespace engine
