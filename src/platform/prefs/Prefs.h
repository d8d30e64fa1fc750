#pragma once
// The engine's preference store: flushed at the end of every frame in which it
// changed, synced to disk at scene changes and at quit.
#include <filesystem>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/prefs/PrefStore.h"

namespace engine {

class PrefsSystem : public EngineSystem {
 public:
  explicit PrefsSystem(std::filesystem::path file);
  PrefStore& store() { return *store_; }

  void endOfFrame() override { store_->flush(); }
  void sceneUnloading() override { store_->sync(); }
  void shutdown() override { store_->sync(); }

 private:
  std::unique_ptr<PrefStore> store_;
};

// The current engine's store.
PrefStore& prefs();

}  // namespace engine
