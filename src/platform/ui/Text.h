/*
 * Holds a label's string, size, colour and alignment as plain data.
 */
#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 32;  // canvas units
  Color color = Color::white();
  TextAlign alignment = TextAlign::Center;

  // Colour and alignment are left out of the description.
  void describe(Json& out) const override {
    out["text"] = text;
    out["fontSize"] = fontSize;
  }
};

}  // namespace engine
