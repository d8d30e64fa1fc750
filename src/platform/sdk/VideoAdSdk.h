#pragma once
// The video network's SDK: full-screen video placements, each either ready or
// not. A show with a result callback reports, exactly once and never from inside
// the show call, how the viewer left it.
#include <functional>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VideoAdSdk {
 public:
  virtual ~VideoAdSdk() = default;

  // The installed network; raises SdkFailure when there is none.
  static VideoAdSdk& current();

  virtual void initialize(const std::string& gameId) = 0;
  virtual bool isReady() = 0;  // the network's default placement
  virtual bool isReady(const std::string& placementId) = 0;
  virtual void show(const std::string& placementId) = 0;
  virtual void show(const std::string& placementId, ShowOptions options) = 0;
};

}  // namespace engine
