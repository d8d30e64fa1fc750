/*
 * Moves a transform along the keyframes of the current state. play picks the state and the
 * starting time, update advances that time, and both end in apply, which turns the time into a
 * pose. state_ is set only to a name found in states, and that entry must stay there while it
 * plays, because apply looks it up with at, which throws if it is gone.
 */
#include "platform/fx/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

void Animator::play(const std::string& state, int layer, float normalizedTime) {
  (void)layer;  // our clips have a single layer, so "all layers" and layer 0 agree
  auto it = states.find(state);
  if (it == states.end()) return;
  state_ = state;
  // With a 2 second clip, 9.0 gives 18 seconds; apply then clamps that to 2 if the clip does not
  // loop.
  time_ = normalizedTime * it->second.length;
  apply();
}

float Animator::normalizedTime() const {
  auto it = states.find(state_);
  if (it == states.end() || it->second.length <= 0) return 0;
  return time_ / it->second.length;
}

void Animator::update() {
  if (state_.empty()) return;
  time_ += Time::deltaTime() * speed;
  apply();
}

void Animator::apply() {
  const AnimationClip& clip = states.at(state_);
  if (clip.keys.empty()) return;
  float t = clip.loop ? std::fmod(time_, clip.length) : std::clamp(time_, 0.0f, clip.length);
  Transform* target = &transform();
  if (clip.childIndex >= 0) {
    if (clip.childIndex >= transform().childCount()) return;
    target = &transform().child(clip.childIndex);
  }
  // Takes the first key at or after t, so the keys must be sorted by rising time.
  auto next = std::find_if(clip.keys.begin(), clip.keys.end(), [t](const AnimationKey& k) { return k.time >= t; });
  if (next == clip.keys.begin()) {
    target->setPositionAndRotation(next->position, next->rotation);
    return;
  }
  if (next == clip.keys.end()) {
    target->setPositionAndRotation(clip.keys.back().position, clip.keys.back().rotation);
    return;
  }
  auto prev = next - 1;
  float span = next->time - prev->time;
  // With keys at 1 and 3 seconds, t = 1.5 gives u = 0.25.
  float u = span > 0 ? (t - prev->time) / span : 1;
  target->setPositionAndRotation(lerp(prev->position, next->position, u), slerp(prev->rotation, next->rotation, u));
}

}  // namespace engine
