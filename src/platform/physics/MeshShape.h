#pragma once
#include <cstdint>

namespace engine {

// The unit shapes course pieces, cars and wheels are made of. Each fills the cube
// -0.5..0.5 before it is sized: a Wedge has full bottom and +z faces and its top
// slopes up from the bottom edge at z = -0.5 to full height at z = +0.5 (a ramp you
// drive up along +z); a Cylinder lies along x (a wheel); a Sphere has radius 0.5.
// The renderer draws the same shapes in the same order.
enum class MeshShape : std::uint8_t { Box, Wedge, Cylinder, Sphere };

}  // namespace engine
