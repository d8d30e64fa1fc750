#pragma once
// A car's menu figures (acceleration and top speed) in the progress store, by car index.
#include "progress/dataController.h"

namespace game {

struct CarStatistics {
  float acceleration = 0, topSpeed = 0;
};

// False for an index that is not one of the three cars.
inline bool readCarStatistics(const dataController& data, int car, CarStatistics& out) {
  switch (car) {
    case 0: out = {data.getAccerelation(), data.getSpeed()}; return true;
    case 1: out = {data.getAccerelation1(), data.getSpeed1()}; return true;
    case 2: out = {data.getAccerelation2(), data.getSpeed2()}; return true;
    default: return false;
  }
}

inline void writeCarStatistics(dataController& data, int car, CarStatistics stats) {
  switch (car) {
    case 0: data.setAccerelationAndTopspeed(stats.acceleration, stats.topSpeed); break;
    case 1: data.setAccerelationAndTopspeed1(stats.acceleration, stats.topSpeed); break;
    case 2: data.setAccerelationAndTopspeed2(stats.acceleration, stats.topSpeed); break;
    default: break;
  }
}

}  // namespace game
