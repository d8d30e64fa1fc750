#pragma once
// The script driver's command table: every command's name and its lines of help.
// `--help-script` prints the table, and the driver refuses to register a command
// that is not in it, so the help cannot fall behind the commands.
#include <string>
#include <vector>

namespace game {

struct ScriptCommandHelp {
  std::vector<std::string> names;  // commands described together ("press" and "release")
  std::string text;                // the help lines, each ending in a newline
};

const std::vector<ScriptCommandHelp>& scriptCommandTable();
const ScriptCommandHelp* findScriptCommand(const std::string& name);
// The whole of `--help-script`.
std::string scriptHelp();

}  // namespace game
