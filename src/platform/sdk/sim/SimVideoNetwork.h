#pragma once
// The simulated video network: placements that load by themselves once the
// network is initialised, and load again after every show.
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/VideoAdSdk.h"

namespace engine::adsim {

class Core;

struct Placement {
  enum class State { Waiting, Loading, Ready, Showing };
  std::string id;
  bool rewarded = false;
  double skipAfter = 0;  // when the close button appears
  State state = State::Waiting;
  double at = 0;  // Waiting: when the next load starts; Loading: when it ends
};

class VideoNetwork : public VideoAdSdk {
 public:
  static constexpr const char* kDefaultPlacement = "default";

  explicit VideoNetwork(Core& core);

  void initialize(const std::string& gameId) override;
  bool isReady() override;
  bool isReady(const std::string& placementId) override;
  void show(const std::string& placementId) override;
  void show(const std::string& placementId, ShowOptions options) override;

  void advance();
  const Placement* find(const std::string& id) const;
  const std::string& gameId() const { return gameId_; }

 private:
  Placement* find(const std::string& id);
  void present(const std::string& placementId, std::function<void(ShowResult)> result);

  Core& core_;
  std::vector<Placement> placements_;
  std::string gameId_;
};

}  // namespace engine::adsim
