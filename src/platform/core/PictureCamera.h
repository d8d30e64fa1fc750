#pragma once
// A camera that draws a group of objects once into a named picture instead of onto
// the screen, for UI images to show (Image::picture): a level card's view of its course.
// The subject is drawn as if it were switched on, so a course can be pictured without
// waking it (no physics, no game logic). The renderer draws the picture at the first
// drawn frame after a subject is given and then lets the subject go; the picture lives
// as long as this component. Headless runs draw nothing and the subject stays waiting.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {

class PictureCamera : public Component {
 public:
  std::string picture;  // the name images show it by
  int width = 192, height = 208;  // pixels
  float cornerRadius = 0;  // pixels: the picture's corners are cut round, see-through
  float fieldOfView = 50;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000;

  // Asks for a picture of `subject` and everything under it, seen from this object.
  void draw(GameObject& subject) {
    subject_ = &subject;
    drawn_ = false;
  }
  GameObject* waitingSubject() const { return subject_.get(); }
  // Called by the renderer once the picture holds the subject.
  void pictureTaken() {
    subject_.reset();
    drawn_ = true;
  }
  bool drawn() const { return drawn_; }

  void describe(Json& out) const override {
    out["picture"] = picture;
    out["drawn"] = drawn_;
  }

 private:
  Handle<GameObject> subject_;
  bool drawn_ = false;
};

}  // namespace engine
