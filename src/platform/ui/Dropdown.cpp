#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::setValue(int v) {
  int next = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (next == value_) return;
  value_ = next;
  auto snapshot = onValueChanged;
  for (auto& l : snapshot) l(value_);
}

}  // namespace engine
