/*
 * Builds menu widgets as child objects in layers: place writes a Layout into an object's
 * rectangle, group creates the object, panel adds an image, and label, button and slider add their
 * component on top of those. Each builder returns the object or component it made, so the caller
 * can go on to adjust it. A Layout's size is a true size only when both anchors coincide; with
 * stretched anchors it is added to the parent's size.
 */
#include "menu/MenuWidgets.h"

#include <algorithm>

namespace game::widgets {

// Reuses an existing rectangle, so a second call moves the object instead of adding another one.
engine::RectTransform& place(GameObject& object, const Layout& layout) {
  auto* rect = object.getComponent<engine::RectTransform>();
  if (!rect) rect = &object.addComponent<engine::RectTransform>();
  rect->anchorMin = layout.anchorMin;
  rect->anchorMax = layout.anchorMax;
  rect->pivot = layout.pivot;
  rect->anchoredPosition = layout.position;
  rect->sizeDelta = layout.size;
  return *rect;
}

GameObject& group(GameObject& parent, const std::string& name, const Layout& layout) {
  GameObject& object = parent.engine().createObject(name, &parent);
  place(object, layout);
  return object;
}

GameObject& panel(GameObject& parent, const std::string& name, const Layout& layout, Color color,
                  const std::string& sprite) {
  GameObject& object = group(parent, name, layout);
  auto& image = object.addComponent<engine::Image>();
  image.color = color;
  image.sprite = sprite;
  return object;
}

engine::Text& label(GameObject& parent, const std::string& name, const Layout& layout, const std::string& text,
                    float fontSize, Color color, engine::TextAlign align) {
  GameObject& object = group(parent, name, layout);
  auto& t = object.addComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

engine::Button& button(GameObject& parent, const std::string& name, const Layout& layout, Color color,
                       const std::string& caption, const std::string& icon, float fontSize) {
  GameObject& object = panel(parent, name, layout, color);
  // The radius comes from the shorter side: a 300 x 100 button gets 28. It needs a Layout with a
  // real size, not stretched anchors.
  object.getComponent<engine::Image>()->cornerRadius = std::min(layout.size.x, layout.size.y) * 0.28f;
  auto& b = object.addComponent<engine::Button>();
  const float side = layout.size.y * 0.62f;
  if (!icon.empty()) {
    // Without a caption the icon sits in the centre; with one it is pinned to the left edge. At
    // height 100 it is a 62 square spanning 22 to 84.
    Layout iconAt = caption.empty() ? Layout::at({0.5f, 0.5f}, {0, 0}, {side, side})
                                    : Layout::at({0, 0.5f}, {layout.size.y * 0.22f, 0}, {side, side}, {0, 0.5f});
    panel(object, "Icon", iconAt, palette::text, icon);
  }
  if (!caption.empty()) {
    // Width used up by the icon, 84 at height 100. The label stretches with its parent, so it is
    // narrowed by 84 + 16 and shifted right by 42: in a button 300 wide it spans 92 to 292.
    float left = icon.empty() ? 0 : layout.size.y * 0.22f + side;
    Layout textAt{{0, 0}, {1, 1}, {0.5f, 0.5f}, {left / 2, 0}, {-left - 16, 0}};
    label(object, "Label", textAt, caption, fontSize);
  }
  return b;
}

engine::Slider& slider(GameObject& parent, const std::string& name, const Layout& layout, float min, float max,
                       float value, Color fill, bool interactable) {
  GameObject& object = panel(parent, name, layout, fill);
  object.getComponent<engine::Image>()->cornerRadius = layout.size.y / 2;
  auto& s = object.addComponent<engine::Slider>();
  // The range goes in before the value, and the value is set without notifying, so building a
  // slider does not look like a user's change.
  s.setMinValue(min);
  s.setMaxValue(max);
  s.setValueWithoutNotify(value);
  s.interactable = interactable;
  return s;
}

}  // namespace game::widgets
