// Opening a window must leave the environment as the player had it: programs the game
// starts later (the browser a link opens) inherit it. Skips when no window can be made.
#include "platform/render/gl/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::gl {
namespace {

TEST(Window, OpeningOneLeavesThePlayersComposeTableSettingAsItWas) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (const std::optional<std::string>& own : {std::optional<std::string>{}, std::optional<std::string>{"/home/p/.XCompose"}}) {
    SCOPED_TRACE(own.value_or("(unset)"));
    if (own) setenv("XCOMPOSEFILE", own->c_str(), 1);
    else unsetenv("XCOMPOSEFILE");
    std::unique_ptr<Window> window;
    try {
      window = std::make_unique<Window>(Window::Options{"environment test", 64, 64, false, false});
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << "no OpenGL context here: " << e.what();
    }
    const char* now = std::getenv("XCOMPOSEFILE");
    if (own) {
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(std::string(now), *own);
    } else {
      EXPECT_EQ(now, nullptr);
    }
  }
  unsetenv("XCOMPOSEFILE");
}

}  // namespace
}  // namespace engine::gl
