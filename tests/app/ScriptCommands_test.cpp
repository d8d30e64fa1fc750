/*
 * Compares the table behind the script help with the commands a fully set up driver accepts, then
 * checks that the help text contains every entry.
 */
#include "app/ScriptCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "app/App.h"
#include "app/ScriptDriver.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

// The help is the command table, so it must list exactly what a script can run.
TEST(ScriptCommands, TheTableListsEveryCommandAScriptCanRunAndNoOther) {
  testing_support::TempDir dir;
  Options options;
  options.headless = true;
  options.prefsPath = (dir.path() / "prefs.json").string();
  App app(options);
  std::ostringstream out, err;
  ScriptDriver driver(app, out, err);
  app.addGameCommands(driver);

  std::set<std::string> documented;
  for (const ScriptCommandHelp& command : scriptCommandTable()) documented.insert(command.names.begin(), command.names.end());
  const std::vector<std::string> registered = driver.commandNames();
  // Equality of the sets catches a command missing from the table as well as an entry no driver
  // knows.
  EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), documented);

  const std::string help = scriptHelp();
  for (const ScriptCommandHelp& command : scriptCommandTable()) {
    EXPECT_NE(help.find(command.text), std::string::npos);
    // The added space keeps a name from matching only the beginning of a longer word.
    for (const std::string& name : command.names) EXPECT_NE(command.text.find(name + " "), std::string::npos) << name;
  }
  // A name the table lacks is refused, so a new command needs its table entry first.
  EXPECT_THROW(driver.addCommand("undocumented", [](const auto&) {}), std::logic_error);
}

}  // namespace
}  // namespace game
