#pragma once

namespace game {

class ScriptDriver;

// The script commands "records" (the records file as JSON) and "ghost on|off".
void addRecordsCommands(ScriptDriver& driver);

}  // namespace game
