/*
 * Checks that the counter shows one divided by the last frame's time: 0.0167 s gives 59.88024,
 * whatever the slower frames before it.
 */
#include "menu/FPSCounter.h"

#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using FrameRateTest = testing_support::EngineTest;

TEST_F(FrameRateTest, ShowsTheLastFrameUnsmoothed) {
  auto& text = object("fpsDisplay").addComponent<engine::Text>();
  object("FPSCounter").addComponent<game::FPSCounter>().fpsDisplay = text;
  frames(3, 0.02);
  frames(1, 0.0167);
  EXPECT_EQ(text.text, "59.88024");
  frames(1, 0.05);
  EXPECT_EQ(text.text, "20");
}

}  // namespace
