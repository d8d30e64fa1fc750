#pragma once
// The script commands that drive a level: "autopilot on|off" and "teleport X Y Z".
namespace engine {
class Engine;
}

namespace game {

class ScriptDriver;

void addCourseCommands(ScriptDriver& driver, engine::Engine& engine);

}  // namespace game
