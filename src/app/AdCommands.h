#pragma once
// The script driver's `ads …` and `events` commands: settings of the simulated
// ad networks, the ad state, and the analytics events sent.
namespace game {

class ScriptDriver;

void addAdCommands(ScriptDriver& driver);

// Lines for --help-script, in the same layout as the driver's own.

}  // namespace game
