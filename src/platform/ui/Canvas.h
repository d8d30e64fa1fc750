#pragma once
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// The root of a UI tree. Its rectangle keeps the reference height and takes the
// window's aspect ratio, so widgets scale with the window.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  int sortingOrder = 0;

  Rect canvasRect() const { return screenRect(); }
  static Rect screenRect() { return {0, 0, width_, kReferenceHeight}; }
  // Takes the window's aspect ratio; the layout of every widget follows.
  static void setAspect(float windowWidth, float windowHeight);
  // Brings every widget's transform up to date with its layout.
  static void forceUpdateCanvases();

 private:
  static inline float width_ = kReferenceWidth;
};

}  // namespace engine
