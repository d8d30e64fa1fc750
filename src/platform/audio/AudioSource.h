#pragma once
// A sound source. It keeps the playing state itself; the audio system advances
// it every frame and mirrors it into the mixer (silent in headless runs), so a
// test sees exactly what a player would hear.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  // A one-shot source that destroys its object when its clip has ended.
  bool destroyWhenDone = false;

  void play();
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool paused() const { return paused_; }
  double time() const { return position_; }  // seconds into the clip
  unsigned playCount() const { return plays_; }

  // Called by the audio system: moves the play position on, ending a clip that does not loop.
  void advance(double seconds, double clipLength);

  // The sources switched on now, which are the only ones that can sound.
  static const std::vector<AudioSource*>& enabledSources() { return enabled_.get(); }

  void onEnable() override;
  void onDisable() override;
  void describe(Json& out) const override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;
  unsigned plays_ = 0;
  static inline Static<std::vector<AudioSource*>> enabled_;
};

}  // namespace engine
