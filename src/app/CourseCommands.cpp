/*
 * Adds two script commands for a level: one switches the autopilot on or off, making it on first
 * use, and the other puts the driven car at a given point. Wrong arguments, or no car to move,
 * raise a ScriptError before anything changes.
 */
#include "app/CourseCommands.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/course/Autopilot.h"

namespace game {

using engine::Vec3;
using engine::VehicleController;

namespace {
float coordinate(const std::string& text, const char* axis) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end check turns away "12m"; it
  // does accept "inf" and "nan", which isfinite refuses.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    throw ScriptError(std::string("teleport: ") + axis + " must be a number, got '" + text + "'");
  }
  return v;
}
}  // namespace

void addCourseCommands(ScriptDriver& driver, engine::Engine& engine) {
  driver.addCommand("autopilot", [&engine](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) throw ScriptError("expected: autopilot on|off");
    Autopilot::ensure(engine).setDriving(args[0] == "on");
  });
  driver.addCommand("teleport", [](const std::vector<std::string>& args) {
    if (args.size() != 3) throw ScriptError("expected: teleport X Y Z");
    const Vec3 to{coordinate(args[0], "X"), coordinate(args[1], "Y"), coordinate(args[2], "Z")};
    VehicleController* car = drivenCar();
    if (!car) throw ScriptError("teleport: there is no car in this scene");
    // Put down where asked, upright on its heading and at rest, as a marshal would.
    engine::Transform& t = car->transform();
    // Pitch and roll go to zero and the yaw stays, so a car tilted on a ramp lands level.
    const float yaw = t.eulerAngles().y;
    t.setPositionAndRotation(to, engine::Quat::euler(0, yaw, 0));
    engine::Rigidbody& rb = *car->body();
    rb.setVelocity({});
    rb.setAngularVelocity({});
  });
}

}  // namespace game
