#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
constexpr double kReleaseWindow = 0.1;  // seconds of finger movement that make a flick's speed

RectTransform* viewOf(const ScrollRect& s) { return s.gameObject().getComponent<RectTransform>(); }
}  // namespace

float ScrollRect::scrollableWidth() const {
  RectTransform* view = viewOf(*this);
  if (!content.present() || !view) return 0;
  return content->rect().width - view->rect().width;
}

float ScrollRect::horizontalNormalizedPosition() const {
  RectTransform* view = viewOf(*this);
  float span = scrollableWidth();
  if (!view || span <= 0) return 0;
  return (view->rect().x - content->rect().x) / span;
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
  RectTransform* view = viewOf(*this);
  float span = scrollableWidth();
  if (!view || span <= 0) return;
  float wantedLeft = view->rect().x - position * span;
  content->anchoredPosition.x += wantedLeft - content->rect().x;
}

float ScrollRect::overshoot() const {
  float span = scrollableWidth();
  if (span <= 0) return 0;
  float p = horizontalNormalizedPosition();
  if (p < 0) return p * span;
  if (p > 1) return (p - 1) * span;
  return 0;
}

void ScrollRect::beginDrag() {
  dragging_ = true;
  velocity_ = 0;
  dragStartedAt_ = Time::realtimeSinceStartup();
  recentMoves_.clear();
}

void ScrollRect::drag(float deltaX) {
  if (!content.present()) return;
  // Past an end the content follows the finger less and less.
  float resistance = overshoot() != 0 ? 0.5f : 1.0f;
  content->anchoredPosition.x += deltaX * resistance;
  const double now = Time::realtimeSinceStartup();
  recentMoves_.emplace_back(now, deltaX);
  while (recentMoves_.front().first < now - kReleaseWindow) recentMoves_.pop_front();
}

void ScrollRect::endDrag() {
  dragging_ = false;
  const double now = Time::realtimeSinceStartup();
  float travel = 0;
  for (const auto& [at, dx] : recentMoves_) {
    if (at >= now - kReleaseWindow) travel += dx;
  }
  recentMoves_.clear();
  // A short drag counts over its own length; a release in its first frame over that frame.
  double span = std::min(kReleaseWindow, now - dragStartedAt_);
  if (span <= 0) span = Time::unscaledDeltaTime();
  velocity_ = span > 0 ? static_cast<float>(travel / span) : 0;
}

void ScrollRect::lateUpdate() {
  if (!content.present() || dragging_) return;
  float dt = Time::unscaledDeltaTime();
  float off = overshoot();
  if (off != 0) {
    // Spring back: most of the way in a few frames, then land exactly on the end.
    float step = off * std::min(1.0f, dt / std::max(elasticity, 1e-3f) * 2.0f);
    if (std::fabs(off - step) < 0.5f) step = off;
    content->anchoredPosition.x += step;
    velocity_ = 0;
    return;
  }
  if (inertia && velocity_ != 0) {
    content->anchoredPosition.x += velocity_ * dt;
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1.0f) velocity_ = 0;
  }
}

}  // namespace engine
