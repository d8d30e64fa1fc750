// The game's own environment changes stay its own: programs it starts (the browser a
// link opens) see the player's values.
#include "platform/device/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// The value `name` has in `environment`, or none.
std::optional<std::string> valueIn(ChildEnvironment& environment, const std::string& name) {
  std::optional<std::string> found;
  for (char** entry = environment.get(); *entry; ++entry) {
    const std::string text(*entry);
    if (text.rfind(name + "=", 0) == 0) {
      EXPECT_FALSE(found) << name << " is given twice";
      found = text.substr(name.size() + 1);
    }
  }
  return found;
}

TEST(ProcessEnvironment, ProgramsTheGameStartsGetThePlayersValues) {
  struct Case {
    const char* name;
    std::optional<std::string> players;
  };
  for (const Case& c : {Case{"STUNTWAY_TEST_UNSET_BY_PLAYER", std::nullopt},
                        Case{"STUNTWAY_TEST_SET_BY_PLAYER", "/home/p/.XCompose"}}) {
    SCOPED_TRACE(c.name);
    if (c.players) setenv(c.name, c.players->c_str(), 1);
    else unsetenv(c.name);

    overrideEnvironmentForThisProcess(c.name, "/dev/null");
    overrideEnvironmentForThisProcess(c.name, "/dev/zero");  // a second change is still the game's own
    ASSERT_NE(std::getenv(c.name), nullptr);
    EXPECT_EQ(std::string(std::getenv(c.name)), "/dev/zero") << "the game itself sees its value";

    ChildEnvironment child;
    EXPECT_EQ(valueIn(child, c.name), c.players);
    ASSERT_NE(std::getenv("PATH"), nullptr);
    EXPECT_EQ(valueIn(child, "PATH"), std::string(std::getenv("PATH"))) << "the rest is passed on as it is";
  }
}

}  // namespace
}  // namespace engine
