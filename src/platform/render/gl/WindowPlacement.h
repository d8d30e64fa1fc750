#pragma once
// Where a window opens: as large as asked but no larger than the screen's usable
// area (the desktop less its panels) leaves room for, frame included, keeping the
// asked shape, and centred in that area.
#include <algorithm>
#include <cmath>

namespace engine::gl {

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window manager's frame around the drawable part.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The window's own area (inside its frame), in screen coordinates.
inline ScreenArea placeWindow(int wantedWidth, int wantedHeight, ScreenArea usable, FrameBorders frame) {
  const int roomW = std::max(1, usable.width - frame.left - frame.right);
  const int roomH = std::max(1, usable.height - frame.top - frame.bottom);
  const double shrink = std::min({1.0, static_cast<double>(roomW) / wantedWidth, static_cast<double>(roomH) / wantedHeight});
  const int w = std::max(1, static_cast<int>(std::floor(wantedWidth * shrink)));
  const int h = std::max(1, static_cast<int>(std::floor(wantedHeight * shrink)));
  return {usable.x + frame.left + (roomW - w) / 2, usable.y + frame.top + (roomH - h) / 2, w, h};
}

}  // namespace engine::gl
