#pragma once
// Whether a parsed course can be played: a start on the road, a finish on the
// racing line, something to catch every fall, room to stop past the finish. The
// rules are listed in assets/levels/README.md.
#include <string>

#include "scenes/course/CourseFile.h"

namespace game {

// The first thing that makes the course unplayable, as "field: what is wrong"
// without the file name; empty when there is none.
std::string findCourseFault(const CourseFile& course);

}  // namespace game
