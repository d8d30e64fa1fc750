#include "progress/Medal.h"

namespace game {

std::string medalTitle(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "GOLD";
    case Medal::Silver: return "SILVER";
    case Medal::Bronze: return "BRONZE";
    case Medal::None: break;
  }
  return "";
}

Medal medalFor(double seconds, const ParTimes& par) {
  // Par times are written to a tenth and held as floats; a run of the par time, to
  // the millisecond, earns the medal.
  constexpr double kSlack = 1e-3;
  if (seconds <= par.gold + kSlack) return Medal::Gold;
  if (seconds <= par.silver + kSlack) return Medal::Silver;
  if (seconds <= par.bronze + kSlack) return Medal::Bronze;
  return Medal::None;
}

}  // namespace game
