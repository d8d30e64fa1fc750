#pragma once
#include <deque>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A horizontal scroll view: its content slides inside its own rectangle. Drags
// carry on with inertia, and a position past either end springs back into
// range within a few frames.
class ScrollRect : public Component {
 public:
  Handle<RectTransform> content;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  float elasticity = 0.1f;          // seconds to spring back, roughly

  // 0 = content's left end at the view's left edge, 1 = right end at the right edge.
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float position);
  float velocity() const { return velocity_; }

  void beginDrag();
  void drag(float deltaX);  // canvas units
  void endDrag();
  bool dragging() const { return dragging_; }

  void lateUpdate() override;
  void describe(Json& out) const override { out["value"] = horizontalNormalizedPosition(); }

 private:
  float scrollableWidth() const;
  float overshoot() const;  // canvas units past the nearest end, signed

  float velocity_ = 0;
  bool dragging_ = false;
  double dragStartedAt_ = 0;
  // The finger's recent moves (real time, distance): the release speed is their
  // average over the last moment, whichever frame the release itself lands in.
  std::deque<std::pair<double, float>> recentMoves_;
};

}  // namespace engine
