#pragma once
// Runs the game from a line script: one command per line, queries answered as
// one JSON object per line. Tests, benchmarks and QA drive the game through it.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace engine {
class GameObject;
}

namespace game {

class App;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptDriver {
 public:
  using Command = std::function<void(const std::vector<std::string>& args)>;

  ScriptDriver(App& app, std::ostream& out, std::ostream& err);

  // Returns the exit status: 0, 2 for a bad line, 128 + signal when stopped.
  int run(std::istream& in, const std::string& sourceName);
  // One line; throws ScriptError naming what is wrong.
  void execute(const std::string& line);
  // A line's command and arguments, comment dropped; empty for a blank line.
  static std::vector<std::string> parseLine(const std::string& line);

  // Later systems add their own commands (ads, autopilot, ...); each must have
  // its entry in the command table (ScriptCommands.h).
  void addCommand(const std::string& name, Command command);
  std::vector<std::string> commandNames() const;  // sorted

  engine::GameObject& resolve(const std::string& name) const;
  void runFrames(long count);
  void print(const engine::Json& answer);

 private:
  void registerGenericCommands();
  engine::Json describeObject(engine::GameObject& object) const;
  engine::Json describeState() const;
  engine::Json describePrefs() const;
  bool stopped() const;

  App& app_;
  std::ostream& out_;
  std::ostream& err_;
  double dt_;
  std::map<std::string, Command> commands_;
};

}  // namespace game
