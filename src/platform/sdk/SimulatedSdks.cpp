/*
 * Turns the run's options into ad settings and adds both simulated services to the engine; an
 * explicit adsFill wins over the headless default, while the viewer depends on headless alone.
 */
#include "platform/sdk/SimulatedSdks.h"

#include "platform/core/Engine.h"
#include "platform/sdk/SimulatedAds.h"
#include "platform/sdk/SimulatedAnalytics.h"

namespace engine {

SimulatedSdks installSimulatedSdks(Engine& engine, const SimulatedSdkOptions& options) {
  SimulatedAdsConfig config;
  config.fill = options.adsFill.value_or(!options.headless);
  config.viewer = options.headless ? AdViewer::Watch : AdViewer::Player;
  auto& ads = engine.addSystem(std::make_unique<SimulatedAdNetworks>(engine, config));
  auto& analytics = engine.addSystem(std::make_unique<SimulatedAnalytics>(engine, options.dataFolder));
  return {ads, analytics};
}

}  // namespace engine
