#pragma once
// Puts the simulated ad networks and analytics service into an engine. A
// headless run's networks fill nothing (so scripts about other things never meet
// an ad) and its viewer watches every ad to the end once a script turns fill on;
// a windowed run's networks fill and the player decides.
#include <filesystem>
#include <optional>

namespace engine {

class Engine;
class SimulatedAdNetworks;
class SimulatedAnalytics;

struct SimulatedSdkOptions {
  bool headless = true;
  std::optional<bool> adsFill;       // --ads on|off; unset: off headless, on windowed
  std::filesystem::path dataFolder;  // where events.jsonl goes: the preference file's folder
};

struct SimulatedSdks {
  SimulatedAdNetworks& ads;
  SimulatedAnalytics& analytics;
};

SimulatedSdks installSimulatedSdks(Engine& engine, const SimulatedSdkOptions& options);

}  // namespace engine
