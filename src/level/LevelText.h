#pragma once
// How the level writes numbers into its debug lines and texts.
#include <fmt/format.h>

#include <string>

#include "platform/core/Math.h"

namespace game::levelText {

// Shortest form that reads back to the same float ("12.5", "0").
inline std::string number(float value) { return fmt::format("{}", value); }

// A position as "(x, y, z)" with two decimals.
inline std::string position(engine::Vec3 p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// The score text, as the level start and the gas pedal both write it.
inline std::string score(int score) { return " Score " + std::to_string(score) + " "; }

}  // namespace game::levelText
