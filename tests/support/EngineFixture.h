#pragma once
// A fresh engine per test (which resets every static), with a preference store
// in a temporary folder and helpers to build objects and run frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiInput.h"

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Engine& engine() { return *engine_; }
  engine::PrefStore& prefs() { return engine::prefs(); }
  engine::UiInput& input() { return *input_; }
  engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine_->createObject(name, parent);
  }
  // Frames of 1/60 s (or dt).
  void frames(int count, double dt = 1.0 / 60.0);
  void seconds(double s, double dt = 1.0 / 60.0);
  // Registers a scene with the builder, loads it and runs the frame that builds it.
  void loadScene(const std::string& name, engine::Engine::SceneBuilder builder);

  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::UiInput* input_ = nullptr;
};

}  // namespace testing_support
