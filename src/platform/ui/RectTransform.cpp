/*
 * Works out widget rectangles from anchors, pivot and size, then turns them into local positions.
 * rect() recomputes its way up through the parents on each call, stopping at a Canvas or where the
 * parent has no RectTransform, so it does not depend on applyLayout() having run.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {
const RectTransform* parentRectOf(const RectTransform& r) {
  const Transform* parent = r.transform().parent();
  return parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}
Vec2 pivotPoint(const RectTransform& r, const Rect& rect) {
  return {rect.x + rect.width * r.pivot.x, rect.y + rect.height * r.pivot.y};
}
}  // namespace

Rect RectTransform::rectIn(const Rect& parent) const {
  float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
  float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
  float w = (ax1 - ax0) + sizeDelta.x;
  float h = (ay1 - ay0) + sizeDelta.y;
  // With a parent 1280 wide from x 0, centred anchors and pivot, and a sizeDelta of 100, the pivot
  // lands at 640 and the left edge at 590.
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::rect() const {
  // A canvas object takes the canvas size; its own anchors are ignored.
  if (auto* canvas = gameObject().getComponent<Canvas>()) return canvas->canvasRect();
  const RectTransform* parent = parentRectOf(*this);
  return rectIn(parent ? parent->rect() : Canvas::screenRect());
}

void RectTransform::applyLayout() {
  Rect own = rect();
  Vec2 p = pivotPoint(*this, own);
  if (const RectTransform* parent = parentRectOf(*this)) {
    // The parent's transform sits at its pivot, so the offset runs from pivot to pivot.
    Vec2 q = pivotPoint(*parent, parent->rect());
    transform().setLocalPosition({p.x - q.x, p.y - q.y, 0});
  } else {
    transform().setLocalPosition({p.x, p.y, 0});
  }
}

void RectTransform::describe(Json& out) const {
  Rect r = rect();
  out["size"] = {r.width, r.height};
  out["rect"] = {r.x, r.y, r.width, r.height};
}

}  // namespace engine
