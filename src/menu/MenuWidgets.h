#pragma once
// Building blocks for the menu screens: panels, labels, buttons and sliders laid
// out on the 1280 x 720 canvas (origin bottom-left, y up). Buttons are drawn as
// rounded panels with an optional icon (child 0) and caption (child 1).
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game::widgets {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

struct Layout {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 position, size{100, 100};

  // A fixed-size box whose pivot sits `position` away from the anchor point.
  static Layout at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }
  static Layout at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) { return {anchor, anchor, pivot, position, size}; }
  // The whole parent, less `inset` on every side (negative grows it).
  static Layout fill(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }
};

namespace palette {
inline constexpr Color night = Color::rgb(14, 20, 42);
inline constexpr Color card = Color::rgb(30, 40, 78);
inline constexpr Color cardLight = Color::rgb(48, 62, 112);
inline constexpr Color dim = {0, 0, 0, 0.62f};
inline constexpr Color accent = Color::rgb(255, 153, 0);
inline constexpr Color go = Color::rgb(46, 196, 102);
inline constexpr Color reward = Color::rgb(142, 84, 233);
inline constexpr Color plain = Color::rgb(58, 134, 255);
inline constexpr Color danger = Color::rgb(232, 65, 56);
inline constexpr Color text = Color::white();
inline constexpr Color muted = Color::rgb(170, 182, 214);
}  // namespace palette

engine::RectTransform& place(GameObject& object, const Layout& layout);
// An object with a rectangle and nothing drawn.
GameObject& group(GameObject& parent, const std::string& name, const Layout& layout);
GameObject& panel(GameObject& parent, const std::string& name, const Layout& layout, Color color,
                  const std::string& sprite = "");
engine::Text& label(GameObject& parent, const std::string& name, const Layout& layout, const std::string& text,
                    float fontSize, Color color = palette::text, engine::TextAlign align = engine::TextAlign::Center);
// A button; `icon` and `caption` become children "Icon" and "Label" when given.
engine::Button& button(GameObject& parent, const std::string& name, const Layout& layout, Color color,
                       const std::string& caption, const std::string& icon = "", float fontSize = 40);
engine::Slider& slider(GameObject& parent, const std::string& name, const Layout& layout, float min, float max,
                       float value, Color fill, bool interactable = true);

}  // namespace game::widgets
