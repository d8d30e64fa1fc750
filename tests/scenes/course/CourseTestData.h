#pragma once
// A small course that is valid in every respect: a deck with a kicker, a landing
// wedge, one of every marker and zone, and a three-point racing line. Tests
// break it one field at a time.
#include <nlohmann/json.hpp>

namespace course_testing {

inline nlohmann::json smallCourse() {
  return nlohmann::json::parse(R"({
    "format": 1,
    "name": "Test Run",
    "timeLimit": 30,
    "start": {"position": [0, 10, 2], "yaw": 0},
    "finish": {"position": [0, 12, 38], "size": [10, 4, 4]},
    "pieces": [
      {"kind": "box", "position": [0, 9.5, 60], "size": [10, 1, 120]},
      {"kind": "ramp", "position": [0, 10.5, 10], "size": [10, 1, 4], "color": "#ff8800"},
      {"kind": "wedge", "position": [0, 10.5, 30], "size": [10, 1, 4], "rotation": [0, 0, 0]}
    ],
    "checkpoints": [{"position": [0, 12, 20], "size": [10, 4, 2]}],
    "respawnVolumes": [{"position": [0, -5, 20], "size": [100, 10, 100]}],
    "slowMotionZones": [{"position": [0, 12, 8], "size": [10, 4, 3]}],
    "fires": [{"position": [0, 11.5, 24], "size": [10, 3, 3]}],
    "fireOuts": [{"position": [0, 11.25, 28], "size": [10, 2.5, 4]}],
    "cameraShakes": [{"position": [0, 12, 34], "size": [10, 4, 4], "rotation": [0, 90, 0]}],
    "racingLine": [
      {"position": [0, 10.5, 2], "speed": 10},
      {"position": [0, 10.5, 20], "speed": 12},
      {"position": [0, 10.5, 38], "speed": 8}
    ]
  })");
}

}  // namespace course_testing
