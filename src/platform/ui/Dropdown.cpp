/*
 * Places the open list's options and keeps the chosen index within them.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

Rect Dropdown::optionRect(int i) const {
  auto* r = gameObject().getComponent<RectTransform>();
  if (!r) return {};
  Rect box = r->rect();
  // A box at y 300, 40 high, puts option 0 at 260 and option 1 at 220.
  return {box.x, box.y - box.height * static_cast<float>(i + 1), box.width, box.height};
}

void Dropdown::setValue(int v) {
  int next = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (next == value_) return;
  value_ = next;
  // A copy, so a listener may change the list while it runs.
  auto snapshot = onValueChanged;
  for (auto& l : snapshot) l(value_);
}

}  // namespace engine
