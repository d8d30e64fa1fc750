// The game in a real window: a scripted run of level 1 takes screenshots, and
// the tests check what a player would see on them, not exact pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

namespace {

using Json = nlohmann::json;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Canvas units: 1280 x 720, origin bottom-left, y up.
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;
  CanvasRect moved(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
  CanvasRect grown(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class Shot {
 public:
  explicit Shot(const std::filesystem::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (data) pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
    stbi_image_free(data);
  }
  bool loaded() const { return !pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // Row 0 is the top of the image.
  Rgb at(int x, int y) const {
    const unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
  }

  // The pixels of a canvas rectangle (minus `inner`, if given).
  std::vector<Rgb> pixels(CanvasRect r, const CanvasRect* inner = nullptr) const {
    std::vector<Rgb> out;
    float sx = width_ / 1280.0f, sy = height_ / 720.0f;
    int x0 = std::max(0, static_cast<int>(r.x * sx)), x1 = std::min(width_, static_cast<int>((r.x + r.w) * sx));
    int y0 = std::max(0, static_cast<int>(r.y * sy)), y1 = std::min(height_, static_cast<int>((r.y + r.h) * sy));
    for (int cy = y0; cy < y1; ++cy)
      for (int cx = x0; cx < x1; ++cx) {
        if (inner && inner->contains((cx + 0.5f) / sx, (cy + 0.5f) / sy)) continue;
        out.push_back(at(cx, height_ - 1 - cy));
      }
    return out;
  }

  size_t distinctColours() const {
    std::set<int> seen;
    for (size_t i = 0; i < pixels_.size(); i += 3)
      seen.insert((pixels_[i] >> 3) << 10 | (pixels_[i + 1] >> 3) << 5 | pixels_[i + 2] >> 3);
    return seen.size();
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

Rgb median(std::vector<Rgb> px) {
  if (px.empty()) return {};
  auto mid = [&](auto field) {
    std::vector<int> v;
    for (auto& p : px) v.push_back(p.*field);
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  return {mid(&Rgb::r), mid(&Rgb::g), mid(&Rgb::b)};
}

// The share of `px` farther than `threshold` from `reference`.
double shareUnlike(const std::vector<Rgb>& px, Rgb reference, int threshold = 60) {
  if (px.empty()) return 0;
  size_t n = std::count_if(px.begin(), px.end(), [&](Rgb p) { return distance(p, reference) > threshold; });
  return static_cast<double>(n) / px.size();
}

double meanDifference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  if (a.empty() || a.size() != b.size()) return -1;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += distance(a[i], b[i]);
  return sum / a.size();
}

std::string slurp(const std::filesystem::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

// One windowed run of the window scenario, shared by the tests below.
struct WindowRun {
  int status = -1;
  std::string out, err;
  std::unique_ptr<testing_support::TempDir> dir;
  std::map<std::string, Json> printed;  // `print` answers by object name
  Json state;

  std::filesystem::path shot(const std::string& name) const { return dir->path() / name; }
  CanvasRect rectOf(const std::string& name) const {
    const Json& r = printed.at(name).at("rect");
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
};

WindowRun runWindowScenario() {
  WindowRun run;
  run.dir = std::make_unique<testing_support::TempDir>();
  auto dir = run.dir->path();
  // Without a display the child draws into SDL's offscreen video driver.
  std::string env = "SDL_AUDIODRIVER=dummy ";
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) env += "SDL_VIDEODRIVER=offscreen ";
  std::string cmd = "cd '" + dir.string() + "' && " + env + "'" + STUNTWAY_BINARY +
                    "' --level 1 --ads off --mute --width 1280 --height 720 --prefs prefs.json --script '" +
                    STUNTWAY_SCENARIOS_DIR + "/window_level1.txt' > out.txt 2> err.txt";
  int raw = std::system(cmd.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(dir / "out.txt");
  run.err = slurp(dir / "err.txt");
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    if (j.contains("name")) run.printed[j["name"].get<std::string>()] = j;
    if (j.contains("scene")) run.state = j;
  }
  return run;
}

class WindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new WindowRun(runWindowScenario()); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

  void SetUp() override {
    if (run_->status != 0 && (run_->err.find("no window") != std::string::npos ||
                              run_->err.find("cannot take a screenshot") != std::string::npos))
      GTEST_SKIP() << "no window can be made here: " << run_->err;
    ASSERT_EQ(run_->status, 0) << run_->err;
  }

  static Shot load(const std::string& name) {
    Shot shot(run_->shot(name));
    EXPECT_TRUE(shot.loaded()) << name;
    return shot;
  }

  static WindowRun* run_;
};
WindowRun* WindowTest::run_ = nullptr;

TEST_F(WindowTest, ScreenshotsAreFullFramesWithManyColours) {
  for (const char* name : {"cutscene.png", "standing.png", "gas_held.png", "driving.png"}) {
    Shot shot = load(name);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 1280) << name;
    EXPECT_EQ(shot.height(), 720) << name;
    // A blank or one-colour frame has a handful; sky, course, car and HUD give hundreds.
    EXPECT_GT(shot.distinctColours(), 200u) << name;
  }
}

TEST_F(WindowTest, SkyIsAtTheTopAndTheCourseWhereTheCameraLooks) {
  Shot shot = load("driving.png");
  ASSERT_TRUE(shot.loaded());
  // Between the level label and the pause button, above the progress bar: only sky.
  Rgb sky = median(shot.pixels({300, 690, 680, 30}));
  EXPECT_GT(sky.b, 150) << "sky is a bright blue";
  EXPECT_GT(sky.b, sky.r + 30);
  // The camera looks along the course at the car: the middle of the frame is not sky.
  EXPECT_GT(shareUnlike(shot.pixels({440, 260, 400, 200}), sky), 0.6);
  // And the road runs down to the bottom edge between the controls.
  EXPECT_GT(shareUnlike(shot.pixels({380, 120, 120, 60}), sky), 0.6);
  ASSERT_TRUE(run_->state.contains("car"));
  EXPECT_GT(run_->state["car"]["speed"].get<double>(), 3.0) << "the car drives while the gas is held";
}

TEST_F(WindowTest, PauseButtonIsDrawnAtItsLayoutRectangle) {
  Shot shot = load("standing.png");
  ASSERT_TRUE(shot.loaded());
  CanvasRect rect = run_->rectOf("pauseButton");
  ASSERT_GT(rect.w, 20);
  CanvasRect ring = rect.grown(24);
  Rgb around = median(shot.pixels(ring, &rect));
  // The icon's pixels stand out of the scene around it, and the scene around it does not.
  EXPECT_GT(shareUnlike(shot.pixels(rect), around), 0.12);
  EXPECT_LT(shareUnlike(shot.pixels(ring, &rect), around), 0.05);
  // The same rectangle moved left across the sky holds no icon.
  CanvasRect elsewhere = rect.moved(-200, 0);
  EXPECT_LT(shareUnlike(shot.pixels(elsewhere), median(shot.pixels(elsewhere.grown(24), &elsewhere))), 0.05);
}

TEST_F(WindowTest, HeldGasPedalLooksPressed) {
  Shot before = load("standing.png"), held = load("gas_held.png");
  ASSERT_TRUE(before.loaded() && held.loaded());
  CanvasRect gas = run_->rectOf("gasPedal"), brake = run_->rectOf("brakePedal");
  // The pedal under the finger changes; its neighbour, untouched, stays as it was.
  EXPECT_GT(meanDifference(before.pixels(gas), held.pixels(gas)), 20);
  EXPECT_LT(meanDifference(before.pixels(brake), held.pixels(brake)), 5);
}

}  // namespace
