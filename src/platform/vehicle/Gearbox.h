#pragma once

namespace engine {

// A five-speed automatic: picks the gear from the road speed, reports the engine
// speed for the gauges and sounds, and says how much of the engine's pull reaches
// the wheels in that gear. Reverse is gear -1.
class Gearbox {
 public:
  static constexpr int kForwardGears = 5;
  static constexpr float kIdleRpm = 900;
  static constexpr float kRedlineRpm = 7000;

  // forwardSpeed in m/s along the car's nose; topSpeed is the car's.
  void update(float forwardSpeed, float topSpeed, float throttle, bool reversing, bool engineRunning, float dt);

  int gear() const { return gear_; }
  float rpm() const { return rpm_; }
  // Share of first gear's pull the current gear gives.
  float pull() const;
  // True for the update in which the box changed gear (the shift sound).
  bool shifted() const { return shifted_; }

 private:
  float gearTop(int gear, float topSpeed) const;

  int gear_ = 1;
  float rpm_ = 0;
  bool shifted_ = false;
  float sinceShift_ = 1;
};

}  // namespace engine
