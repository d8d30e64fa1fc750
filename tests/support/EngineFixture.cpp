/*
 * Gives each test an engine of its own over a preference file in its own temporary folder, and
 * advances that engine only in whole frames.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

namespace {
std::atomic<int> dirCounter{0};
}

TempDir::TempDir() {
  // The process id keeps parallel test runs apart, and the counter keeps folders within one run
  // apart.
  path_ = std::filesystem::temp_directory_path() /
          ("stuntway-test-" + std::to_string(getpid()) + "-" + std::to_string(dirCounter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code a failed removal cannot throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() : engine_(std::make_unique<engine::Engine>()) {
  input_ = &engine_->addSystem(std::make_unique<engine::UiInput>());
  engine_->addSystem(std::make_unique<engine::PrefsSystem>(dir_.path() / "prefs.json"));
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::frames(int count, double dt) {
  for (int i = 0; i < count; ++i) engine_->frame(dt);
}

// Adding 0.5 rounds to the nearest frame: 0.2 s at 1/60 gives 12 frames even if the division lands
// just below 12.
void EngineTest::seconds(double s, double dt) { frames(static_cast<int>(s / dt + 0.5), dt); }

void EngineTest::loadScene(const std::string& name, engine::Engine::SceneBuilder builder) {
  engine_->registerScene(name, std::move(builder));
  engine_->loadScene(name);
  frames(1);
}

}  // namespace testing_support
