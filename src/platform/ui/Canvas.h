#pragma once
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// The root of a UI tree. The layout is made for a 1280 x 720 canvas: a window as
// wide as 16:9 or wider keeps the reference height and gains width; a narrower or
// portrait window keeps the reference width and gains height, so nothing laid out
// side by side on the reference canvas ever overlaps.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  int sortingOrder = 0;

  Rect canvasRect() const { return screenRect(); }
  static Rect screenRect() { return {0, 0, width_, height_}; }
  // Takes the window's shape; the layout of every widget follows.
  static void setAspect(float windowWidth, float windowHeight);
  // Window pixels per canvas unit for a window of that height.
  static float pixelsPerUnit(float windowHeight) { return windowHeight / height_; }
  // Brings every widget's transform up to date with its layout.
  static void forceUpdateCanvases();

 private:
  static inline float width_ = kReferenceWidth;
  static inline float height_ = kReferenceHeight;
};

}  // namespace engine
