#pragma once
// Input for controls: clicks, slider moves, holds and keys, queued by the window
// or the script driver and dispatched at the input step of the frame, so a
// scripted click and a real one reach the game the same way.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class GameObject;

class UiInput : public EngineSystem {
 public:
  using KeyListener = std::function<void(const std::string& key, bool down)>;

  static UiInput& current();

  void queueClick(GameObject& target);
  void queuePress(GameObject& target);
  void queueRelease(GameObject& target);
  void queueSlide(GameObject& target, float value);
  void queueKey(const std::string& key, bool down);
  // Pointer events in canvas units (origin bottom-left); id tells touches apart.
  void queuePointerDown(int id, Vec2 at);
  void queuePointerMove(int id, Vec2 at);
  void queuePointerUp(int id, Vec2 at);

  // Keys are heard by listeners bound to a component's life.
  void addKeyListener(const Component& owner, KeyListener listener);
  bool keyHeld(const std::string& key) const;

  void dispatchInput() override;
  void sceneUnloading() override;

  // The topmost control under a canvas point: a button, slider, dropdown or scroll view.
  GameObject* hitTest(Vec2 at) const;

 private:
  enum class Kind { Click, Press, Release, Slide, Key, PointerDown, PointerMove, PointerUp };
  struct Event {
    Kind kind;
    Handle<GameObject> target;
    float value = 0;
    std::string key;
    bool down = false;
    int pointer = 0;
    Vec2 at;
  };
  struct Pointer {
    int id;
    Handle<GameObject> target;
    Vec2 start, last;
    bool dragging = false;
  };
  struct Listener {
    WeakLife owner;
    KeyListener fn;
  };

  void handle(const Event& e);
  void pointerDown(const Event& e);
  void pointerMove(const Event& e);
  void pointerUp(const Event& e);
  void slideFromPointer(GameObject& target, Vec2 at);

  std::deque<Event> queue_;
  std::vector<Pointer> pointers_;
  std::vector<Listener> keyListeners_;
  std::vector<std::string> keysHeld_;
};

}  // namespace engine
