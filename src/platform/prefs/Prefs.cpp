/*
 * Builds the preference store with Debug::notice as its log sink, and lets prefs() reach it
 * through the current engine, throwing if that has no PrefsSystem.
 */
#include "platform/prefs/Prefs.h"

#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace engine {

PrefsSystem::PrefsSystem(std::filesystem::path file)
    : store_(std::make_unique<PrefStore>(std::move(file), [](const std::string& line) { Debug::notice(line); })) {}

PrefStore& prefs() {
  auto* system = Engine::current().system<PrefsSystem>();
  if (!system) throw std::logic_error("this engine has no preference store");
  return system->store();
}

}  // namespace engine
