/*
 * Each call creates or dresses an object and returns what the caller is likely to adjust next: the
 * object itself, or the component just added. Rectangles come first, since the image, text and
 * button components go onto an object that already has its RectTransform; labels, buttons and
 * sliders chain those steps. Only the engine reference is kept between calls, so the one order to
 * respect is parents before children.
 */
#pragma once
// Builds the scenes' UI objects: a rectangle, an image, a text, a button, a slider,
// each with its RectTransform, in the few calls the scene code reads best in.
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

struct UiBuilder {
  engine::Engine& engine;

  // Both anchors get the same point, which pins the rectangle to one spot of its parent; full() is
  // the one that stretches instead.
  engine::GameObject& rect(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = engine.createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchors(anchor, anchor);
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
  }
  engine::GameObject& full(const std::string& name, engine::GameObject& parent) {
    engine::GameObject& o = engine.createObject(name, &parent);
    o.addComponent<engine::RectTransform>().fill();
    return o;
  }
  engine::Image& image(engine::GameObject& o, const std::string& sprite, engine::Color color) {
    auto& i = o.addComponent<engine::Image>();
    i.sprite = sprite;
    i.color = color;
    return i;
  }
  engine::Text& text(engine::GameObject& o, const std::string& content, float fontSize, engine::Color color = engine::Color::white()) {
    auto& t = o.addComponent<engine::Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    return t;
  }
  engine::Text& label(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                      const std::string& content, float fontSize, engine::Color color = engine::Color::white()) {
    return text(rect(name, parent, anchor, position, size), content, fontSize, color);
  }
  // Returns the Button, so more handlers can be added to onClick later.
  engine::Button& button(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                         const std::string& sprite, engine::Color color, std::function<void()> onClick = {},
                         const std::string& caption = {}) {
    engine::GameObject& o = rect(name, parent, anchor, position, size);
    image(o, sprite, color);
    auto& b = o.addComponent<engine::Button>();
    // An empty std::function throws when it is called, so a missing handler is left out of the
    // list.
    if (onClick) b.onClick.push_back(std::move(onClick));
    // The caption is a child as large as the button and centred on it; without a caption no child
    // is made.
    if (!caption.empty()) label("Label", o, {0.5f, 0.5f}, {0, 0}, size, caption, 28);
    return b;
  }
  // Only the track's image is set here; whatever else the slider needs is up to the caller.
  engine::Slider& slider(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = rect(name, parent, anchor, position, size);
    image(o, "", engine::Color::rgb(255, 255, 255, 0.35f));
    return o.addComponent<engine::Slider>();
  }
};

}  // namespace game
