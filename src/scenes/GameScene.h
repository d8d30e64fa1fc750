#pragma once
// The "Game" scene: the level controller with its cut scene, the three cars, the
// thirty courses (all off; the level switches its own on), the driving interface,
// the pause and completion panels, the loading cover and the sound manager.
#include <functional>

#include "platform/core/Engine.h"
#include "scenes/course/CourseBuilder.h"

namespace game {

// Fills the course root of level index 0..29 with its course, calling the scene's
// attachments on every marker and trigger volume it makes. The root must be left off.
using CourseBuilder = std::function<BuiltCourse(engine::GameObject& root, int levelIndex, const CourseAttachments& attach)>;

// The course of assets/levels/NN.json. A file that cannot be used is reported as
// an error naming it, and the level gets the small test course instead, so it
// can still be driven.
BuiltCourse buildLevelFileCourse(engine::GameObject& root, int levelIndex, const CourseAttachments& attach);
// A short course of a few boxes: a start deck, a checkpoint, a kicker with a
// slow-motion zone, a fire and the water after it, and the finish.
BuiltCourse buildTestCourse(engine::GameObject& root, int levelIndex, const CourseAttachments& attach);

void buildGameScene(engine::Engine& engine, const CourseBuilder& courses);
inline void buildGameScene(engine::Engine& engine) { buildGameScene(engine, buildLevelFileCourse); }

}  // namespace game
