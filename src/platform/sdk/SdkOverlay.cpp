/*
 * Holds the one overlay model that the SDK code writes to, times its notices and works out banner
 * rectangles. The canvas origin is bottom-left, so a top banner has the larger y.
 */
#include "platform/sdk/SdkOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"

namespace engine {

SdkOverlay& SdkOverlay::current() {
  static Static<SdkOverlay> overlay;
  return overlay.get();
}

void SdkOverlay::showNotice(std::string text, double seconds) {
  double now = Engine::exists() ? Engine::current().clock().realtimeSinceStartup : 0;
  // Replaces a notice still showing: two seconds asked for at time 10 end at 12.
  current().notice = Notice{std::move(text), now + seconds};
}

Rect bannerRect(AdSize size, AdPosition position, const Rect& canvas) {
  // Phone banners are sized in density-independent points; 1.5 canvas units each
  // keeps them as large on our 720-unit-high canvas as on a typical phone.
  const float w = size == AdSize::Banner ? 480 : 450;
  const float h = size == AdSize::Banner ? 75 : 375;
  // On a 1280 x 720 canvas at the origin, a Banner at Top gets x = (1280 - 480) / 2 = 400 and y =
  // 720 - 75 = 645.
  const float left = canvas.x, right = canvas.x + canvas.width - w, midX = canvas.x + (canvas.width - w) / 2;
  const float bottom = canvas.y, top = canvas.y + canvas.height - h, midY = canvas.y + (canvas.height - h) / 2;
  switch (position) {
    case AdPosition::Top: return {midX, top, w, h};
    case AdPosition::Bottom: return {midX, bottom, w, h};
    case AdPosition::TopLeft: return {left, top, w, h};
    case AdPosition::TopRight: return {right, top, w, h};
    case AdPosition::BottomLeft: return {left, bottom, w, h};
    case AdPosition::BottomRight: return {right, bottom, w, h};
    case AdPosition::Center: return {midX, midY, w, h};
  }
  // Reached only by a value outside the enum, which is placed as Top.
  return {midX, top, w, h};
}

}  // namespace engine
