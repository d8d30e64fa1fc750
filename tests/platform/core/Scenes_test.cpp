/*
 * Checks when a requested scene replaces the current one and what outlives the change. The
 * fixture's loadScene leaves the new scene in place, while the engine's own call only asks for it
 * and needs frames to follow, so tests use the latter to look at the time between.
 */
#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "support/EngineFixture.h"

namespace {

class SceneTest : public testing_support::EngineTest {};

// Reads a stored value when it wakes.
struct Reader : engine::Component {
  // Starts at a value the test never stores, so a reader that did not wake cannot pass for one
  // that read 7.
  static inline int seen = -1;
  void awake() override { seen = engine::prefs().getInt("selectedLevel"); }
};

TEST_F(SceneTest, LoadTakesEffectAfterTheFrameSoALaterWriteIsSeen) {
  engine().registerScene("Next", [](engine::Engine& e) { e.createObject("reader").addComponent<Reader>(); });
  loadScene("First", [](engine::Engine& e) { e.createObject("first"); });
  engine().loadScene("Next");
  prefs().setInt("selectedLevel", 7);  // stored just after the load call
  EXPECT_EQ(engine().sceneName(), "First");
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Next");
  EXPECT_EQ(Reader::seen, 7);
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndOthersGo) {
  engine::Handle<engine::GameObject> kept, dropped;
  loadScene("A", [&](engine::Engine& e) {
    auto& k = e.createObject("kept");
    e.createObject("child", &k);
    e.dontDestroyOnLoad(k);
    kept = k;
    dropped = e.createObject("dropped");
  });
  loadScene("B", [](engine::Engine&) {});
  EXPECT_TRUE(kept.present());
  // Only the parent was marked as kept; its child survives along with it.
  EXPECT_EQ(kept->transform().childCount(), 1);
  EXPECT_FALSE(dropped.present());
}

TEST_F(SceneTest, BackgroundLoadArrivesAFewFramesLater) {
  loadScene("A", [](engine::Engine&) {});
  engine().registerScene("B", [](engine::Engine&) {});
  engine().loadSceneAsync("B");
  frames(engine::Engine::kBackgroundLoadFrames);
  // The full count of background frames still shows the old scene; the switch comes with the one
  // after.
  EXPECT_EQ(engine().sceneName(), "A");
  frames(1);
  EXPECT_EQ(engine().sceneName(), "B");
}

TEST_F(SceneTest, UnknownSceneIsRefusedAtTheCall) {
  EXPECT_THROW(engine().loadScene("Nowhere"), std::invalid_argument);
}

}  // namespace
