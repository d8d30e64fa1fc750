// The display set-up: once per run, by the device's memory.
#include "menu/MenuFixture.h"
#include "menu/ScreenResolution.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "scenes/LoadingScene.h"

namespace {

using menu_testing::MenuTest;
using DisplayTest = MenuTest;

// Checks how the loading scene sets the resolution from memory and screen size, and that later
// scene changes leave it alone. Memory and screen size must be set before the scene loads. Up to
// 1024 the sides are halved, up to 2048 they are cut to about 0.7, and above that no resolution is
// set.
TEST_F(DisplayTest, LittleMemoryLowersTheResolutionOnce) {
  struct Case {
    int memory, width, height;
    engine::Resolution expected;
  };
  for (auto c : {Case{1024, 1080, 2160, {540, 1080, true}}, Case{1025, 1080, 2160, {756, 1512, true}},
                 Case{2048, 720, 1440, {503, 1007, true}}, Case{2049, 1080, 2160, {}}}) {
    SCOPED_TRACE(c.memory);
    // The lowering happens once per run, so each row needs a new run.
    freshGame();
    engine::Device::setSystemMemorySize(c.memory);
    engine::Device::setScreenSize(c.width, c.height);
    loadScene("Loading", game::buildLoadingScene);
    EXPECT_EQ(engine::Device::currentResolution(), c.expected);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  }
}

TEST_F(DisplayTest, ComingBackToTheMenuDoesNotLowerItAgain) {
  engine::Device::setSystemMemorySize(1024);
  engine::Device::setScreenSize(1000, 2000);
  engine().registerScene("Game", [](engine::Engine&) {});
  engine().registerScene("MainMenu", game::buildMainMenuScene);
  loadScene("Loading", game::buildLoadingScene);
  for (const char* scene : {"MainMenu", "Game", "MainMenu"}) {
    engine().loadScene(scene);
    frames(2);
  }
  // Halved once from 1000 by 2000; a second pass would give 250 by 500.
  EXPECT_EQ(engine::Device::currentResolution(), (engine::Resolution{500, 1000, true}));
  int copies = 0;
  for (auto& o : engine().objects()) copies += o->name == "ScreenResolution" && !o->destroyed();
  EXPECT_EQ(copies, 1);
}

}  // namespace
