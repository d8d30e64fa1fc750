#pragma once
// Records the run as it is driven: every frame's length and the level buttons
// pressed in it, and at every physics step the controls the car takes and its
// pose. At the finish it seals the recording into a Ghost and hands it to the
// run's result. It sits on the level's first object, so its physics step comes
// before the car's: the controls it sees are the ones the car is about to use.
//
// Given a ghost to replay, it drives the car with the ghost's controls and
// presses the ghost's buttons at the same frames instead of listening to the
// player; what it records then is the replay, to compare with the ghost.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "level/GhostFile.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Statics.h"

namespace game {

class GhostRecorder : public engine::Component {
 public:
  static inline engine::StaticHandle<GhostRecorder> instance;
  // Set before a level loads to replay that ghost instead of taking the player's driving.
  static inline engine::Static<std::shared_ptr<const Ghost>> replay{};
  // Called with the sealed recording at the finish.
  static inline engine::Static<std::function<void(const Ghost&)>> onSealed{};

  // A level button was pressed this frame (the scene's button bindings call it).
  static void notePressed(LevelButton button);

  const Ghost& recording() const { return ghost_; }
  bool sealed() const { return sealed_; }

  // The finish: fixes the run's last step and the car's exact pose.
  void seal();

  void awake() override;
  void fixedUpdate() override;
  void update() override;

 private:
  void replayButtons(std::uint8_t buttons);

  Ghost ghost_;
  bool sealed_ = false;
  std::uint8_t pressed_ = 0;  // this frame's buttons, until the frame is recorded
  std::size_t frame_ = 0;
};

}  // namespace game

namespace game {
// The fingerprint of level index 0..29's course as the car drives it (its pieces,
// markers and volumes; not its name, description, par times or time limit), read
// once per run: a ghost driven on another version of the course cannot be replayed on this one.
std::uint32_t courseChecksum(int levelIndex);
}  // namespace game
