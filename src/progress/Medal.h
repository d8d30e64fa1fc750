#pragma once
// The medals a run earns against its course's par times.
#include <optional>
#include <string>

#include "scenes/course/CourseFile.h"

namespace game {

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// "gold", "silver", "bronze" or "none", as the records file stores it.
const char* medalName(Medal medal);
std::optional<Medal> medalNamed(const std::string& name);
// What the player reads: "GOLD", "SILVER", "BRONZE" or "" for none.
std::string medalTitle(Medal medal);

Medal medalFor(double seconds, const ParTimes& par);

}  // namespace game
