/*
 * Fits the shared canvas size to the window's shape and writes widget layouts into their
 * transforms.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"

namespace engine {

void Canvas::setAspect(float windowWidth, float windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return;
  // Compares the aspect ratios without dividing. A 2000 x 1000 window gives 1440 x 720; a 720 x
  // 1280 one gives 1280 wide and about 2276 high.
  if (windowWidth * kReferenceHeight >= windowHeight * kReferenceWidth) {
    width_ = kReferenceHeight * windowWidth / windowHeight;
    height_ = kReferenceHeight;
  } else {
    width_ = kReferenceWidth;
    height_ = kReferenceWidth * windowHeight / windowWidth;
  }
}

void Canvas::forceUpdateCanvases() {
  // Creation order puts parents before their children.
  for (Component* c : Engine::current().components()) {
    if (auto* r = dynamic_cast<RectTransform*>(c)) r->applyLayout();
  }
}

}  // namespace engine
