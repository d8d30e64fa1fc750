// The UI's named sprites, drawn at start-up from signed-distance shapes (no image files).
// Most are white so a tint colours them; the car icons carry their own colours (tint
// them white). Each is drawn into a square with a small margin, premultiplied alpha.
//
// Names: lock, star, star_empty, car0, car1, car2, gas_pedal, brake_pedal, arrow_left,
// arrow_right, pause, home, restart, next, play, settings, exit, circle, speaker, music, ad.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/gl/Image.h"

namespace engine::gl {

const std::vector<std::string_view>& spriteNames();

// Throws std::invalid_argument for a name not in spriteNames().
Image drawSprite(std::string_view name, int size);

}  // namespace engine::gl
