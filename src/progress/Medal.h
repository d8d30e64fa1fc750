#pragma once
// The medals a run earns against its course's par times.
#include <optional>
#include <string>

#include "scenes/course/CourseFile.h"

namespace game {

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// How the records file names the medals, by their number.
inline constexpr const char* kMedalNames[] = {"none", "bronze", "silver", "gold"};
inline const char* medalName(Medal medal) { return kMedalNames[static_cast<int>(medal)]; }
// What the player reads: "GOLD", "SILVER", "BRONZE" or "" for none.
std::string medalTitle(Medal medal);

Medal medalFor(double seconds, const ParTimes& par);

}  // namespace game
