#pragma once
// Plays named animation states. Each state is a clip of keyframed world poses
// for the object's children (the cut scene's camera path); playing a state from
// a normalised time puts every layer at that point, 9.0 meaning nine clip
// lengths in, held at the end for a clip that does not loop.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

struct AnimationKey {
  float time;  // seconds
  Vec3 position;
  Quat rotation;
};

struct AnimationClip {
  float length = 1;  // seconds
  bool loop = false;
  int childIndex = 0;  // which child the keys move; -1 = the object itself
  std::vector<AnimationKey> keys;
};

class Animator : public Component {
 public:
  std::map<std::string, AnimationClip> states;
  float speed = 1;

  // layer -1 = all layers; normalizedTime in clip lengths.
  void play(const std::string& state, int layer = -1, float normalizedTime = 0);
  const std::string& currentState() const { return state_; }
  float normalizedTime() const;

  void update() override;
  void describe(Json& out) const override {
    out["state"] = state_;
    out["normalizedTime"] = normalizedTime();
  }

 private:
  void apply();

  std::string state_;
  float time_ = 0;  // seconds into the clip, not wrapped
};

}  // namespace engine
