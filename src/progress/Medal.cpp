#include "progress/Medal.h"

namespace game {

const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "gold";
    case Medal::Silver: return "silver";
    case Medal::Bronze: return "bronze";
    case Medal::None: break;
  }
  return "none";
}

std::optional<Medal> medalNamed(const std::string& name) {
  for (Medal m : {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold}) {
    if (name == medalName(m)) return m;
  }
  return std::nullopt;
}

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
