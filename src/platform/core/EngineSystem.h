#pragma once

namespace engine {

// A service plugged into the frame (physics, input, audio, rendering, the
// preference store). The engine calls these in the order the systems were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void physicsStep(float dt) { (void)dt; }  // after every fixedUpdate pass
  virtual void dispatchInput() {}
  virtual void render() {}
  virtual void endOfFrame() {}
  virtual void sceneUnloading() {}  // before the old scene's objects are destroyed
  virtual void sceneLoaded() {}     // after the new scene is built and awake
  virtual void shutdown() {}
  virtual bool drawsFrames() const { return false; }  // the renderer of a windowed run
};

}  // namespace engine
