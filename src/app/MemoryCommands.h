#pragma once

namespace game {

class ScriptDriver;

// The script command "memory": where the process's memory lies, in MiB.
void addMemoryCommands(ScriptDriver& driver);

}  // namespace game
