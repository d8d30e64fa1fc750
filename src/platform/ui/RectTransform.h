#pragma once
// Layout of a widget inside its parent's rectangle, by anchors and pivot, in
// canvas units with the origin at the bottom-left and y up. The canvas keeps its
// reference height and scales to the window.
#include "platform/core/Component.h"

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr bool operator==(const Vec2&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y = bottom-left corner
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;  // pivot offset from the anchor reference point
  Vec2 sizeDelta{100, 100};

  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Stretches over the whole parent.
  void fill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }

  // The rectangle in canvas units.
  Rect rect() const;
  Rect rectIn(const Rect& parent) const;
  // Writes the layout into the object's transform (local position = pivot
  // relative to the parent's pivot), so world positions of widgets are real.
  void applyLayout();

  void describe(Json& out) const override;
};

}  // namespace engine
