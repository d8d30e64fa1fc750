#pragma once
// Drives the player's car along the active course's racing line, for the
// headless demo, tests, benchmarks and QA. In a level it presses the on-screen
// gas, brake and steering controls, as a player's finger, keys or pad do; on a
// bare course without them it works the pad inputs. It never moves the car.
#include <cstdint>
#include <deque>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class Engine;
class VehicleController;
}  // namespace engine

namespace game {

class RacingLine;

class Autopilot : public engine::Component {
 public:
  static inline engine::StaticHandle<Autopilot> instance;

  // The autopilot of this engine, made on first use on an object kept across
  // scene loads, so that it goes on driving when a level restarts.
  static Autopilot& ensure(engine::Engine& engine);

  // What it asks of the car this frame.
  struct Controls {
    float gas = 0, brake = 0, steer = 0;
  };

  // How well it drives. The default is the sure driver the tests rely on; a
  // novice reacts late, wavers at the wheel and brakes late, the same way on
  // every run of the same seed.
  struct Style {
    float reactionSeconds = 0;   // its hands do now what it decided this long ago
    float steerNoise = 0;        // wavering at the wheel, as a share of full lock
    float brakingDecel = 5;      // m/s² it counts on when slowing for what is ahead: higher brakes later
    bool fullGas = false;        // keeps the gas down and never brakes, whatever the line's speeds: it only steers
    std::uint32_t seed = 1;
    static Style novice(std::uint32_t seed);
  };

  bool driving = false;
  Style style;
  // Distance along the racing line of the car's last known place.
  float along() const { return along_; }
  // Distance from the car to the line at its last known place.
  float offset() const { return offset_; }
  const Controls& controls() const { return controls_; }

  void setDriving(bool on);

  void awake() override;
  void update() override;
  void onDisable() override;
  void describe(engine::Json& out) const override;

 private:
  static bool playerMayDrive();
  RacingLine* findLine();
  Controls steerAlong(const RacingLine& line, engine::VehicleController& car);
  void asDriven();
  void release();
  void press(const Controls& wanted, float speed, float target);

  engine::Handle<RacingLine> line_;
  int segment_ = 0;
  float along_ = 0;
  float offset_ = 0;
  bool tracking_ = false;
  engine::Vec3 lastPosition_{};
  float targetSpeed_ = 0;  // the speed it aims at here
  struct Owed {
    float brake = 0, steerLeft = 0, steerRight = 0;
  } owed_;  // per on-screen control: input it has fallen short of what was wanted
  Controls controls_;
  // What it decided, newest last, with the speed it aimed at: for a driver who reacts late.
  std::deque<std::pair<Controls, float>> decisions_;
  std::uint32_t noiseState_ = 0;
  float waver_ = 0;
};

// The player's car when it is in play: active, with its body built.
engine::VehicleController* drivenCar();

}  // namespace game
