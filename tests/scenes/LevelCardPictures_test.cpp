// The level strip's cards in a real (offscreen) window: each card in view gets a
// picture of its course, made after the strip's first frame, one at a time; cards
// scrolled far away let theirs go; a headless game makes none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScriptDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/PictureCamera.h"
#include "platform/render/RenderSystem.h"
#include "scenes/LevelCardPictures.h"
#include "support/EngineFixture.h"

namespace {

using game::LevelCardPictures;
using testing_support::TempDir;

constexpr int kLevels = 30;

// Runs a whole app from script lines, with its preferences in a temporary directory so that one
// run's saved progress can't affect another.
class StripGame {
 public:
  explicit StripGame(bool windowed) {
    game::Options options;
    options.headless = !windowed;
    options.vsync = false;
    options.mute = true;
    options.adsFill = false;
    options.prefsPath = (dir_.path() / "prefs.json").string();
    app_ = std::make_unique<game::App>(options);
    // A headless game counts as opened because it needs no window. Only a windowed game can report
    // false, and its test then skips.
    opened_ = !windowed || app_->openWindow();
    driver_ = std::make_unique<game::ScriptDriver>(*app_, out_, err_);
  }
  bool opened() const { return opened_; }
  void run(const std::string& line) { driver_->execute(line); }
  engine::Engine& engine() { return app_->engine(); }
  bool shown(const std::string& name) {
    // Clears what earlier commands printed, so the parser gets the JSON of this one print and
    // nothing else.
    out_.str("");
    run("print " + name);
    return nlohmann::json::parse(out_.str()).value("activeInHierarchy", false);
  }

  // Levels whose card holds a drawn picture.
  std::vector<int> pictured() const {
    std::vector<int> levels;
    const engine::RenderSystem* render = engine::RenderSystem::current();
    // Goes up through the levels, so front() and back() of the result are the lowest and highest
    // pictured level. With no current render system the result is empty.
    for (int level = 0; level < kLevels && render; ++level)
      if (render->hasPicture(LevelCardPictures::pictureName(level))) levels.push_back(level);
    return levels;
  }
  int courseObjects() {
    int count = 0;
    for (engine::GameObject* root : engine().roots()) count += root->name == "LevelPictureCourse";
    return count;
  }

 private:
  // Members are destroyed in reverse order: the driver goes before the streams and app it was
  // given, and the directory goes last, after the app whose preferences lie in it.
  TempDir dir_;
  std::unique_ptr<game::App> app_;
  std::ostringstream out_, err_;
  std::unique_ptr<game::ScriptDriver> driver_;
  bool opened_ = false;
};

class LevelCardPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a value already set in the environment, so a run can choose another
    // driver. Both must be set before the app is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

TEST_F(LevelCardPicturesTest, CardsInViewArePicturedOneAFrameAfterTheStripShows) {
  StripGame game(true);
  if (!game.opened()) GTEST_SKIP() << "no window here";
  game.run("seconds 2");
  game.run("click SelectButton");
  game.run("frames 1");
  // The frame counts here are exact: no picture after the strip's first frame, one after its
  // second. Running more frames before either check would break it.
  EXPECT_TRUE(game.pictured().empty()) << "the strip's first frame is drawn as it was";
  game.run("frames 1");
  EXPECT_EQ(game.pictured().size(), 1u) << "one picture a frame";
  game.run("frames 20");
  const std::vector<int> first = game.pictured();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 0) << "the first card is in view";
  EXPECT_LT(first.back(), 8) << "cards far out of view are not pictured";
  EXPECT_EQ(game.courseObjects(), 0) << "a pictured course is not kept";
}

TEST_F(LevelCardPicturesTest, ScrollingAwayLetsFarPicturesGo) {
  StripGame game(true);
  if (!game.opened()) GTEST_SKIP() << "no window here";
  game.run("seconds 2");
  game.run("click SelectButton");
  game.run("frames 20");
  for (int i = 0; i < 12; ++i) {  // to the end of the strip
    game.run("click Increment");
    game.run("frames 10");
  }
  game.run("frames 20");
  // With 30 levels the last index is 29. Keeping 23 to 29, for example, is seven pictures and
  // passes all three checks below.
  const std::vector<int> last = game.pictured();
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), kLevels - 1) << "the last card, now in view";
  EXPECT_GT(last.front(), 10) << "the first cards let their pictures go";
  // About four cards show in a 1280 x 720 window, and one beside them on each side keeps its picture.
  EXPECT_LE(last.size(), 7u) << "only a few are kept";
}

TEST_F(LevelCardPicturesTest, AHeadlessGameBuildsNoPictures) {
  StripGame game(false);
  game.run("seconds 2");
  game.run("click SelectButton");
  // Without this the loop below would also pass if the strip had never opened.
  ASSERT_TRUE(game.shown("LevelSelectionPanel"));
  // Checks after every frame, since a course built and removed again would be missed by a single
  // check at the end.
  for (int i = 0; i < 30; ++i) {
    game.run("frames 1");
    ASSERT_EQ(game.courseObjects(), 0);
    ASSERT_TRUE(game.engine().findObjectsOfType<engine::PictureCamera>().empty());
  }
}

}  // namespace
