#pragma once
// Builds a course's objects from its file under a root object: the pieces with
// their renderers and colliders, the markers, the trigger volumes and the racing
// line. The builder knows nothing of the game's trigger components: the scene
// that builds the course hands it one "attach" callback per kind of object, and
// each is called on every object of its kind once the object is complete.
#include <functional>

#include "platform/core/GameObject.h"
#include "scenes/course/CourseFile.h"
#include "scenes/course/CourseTheme.h"

namespace game {

class RacingLine;

struct CourseAttachments {
  // Called with the finished object and the volume it was built from.
  using Attach = std::function<void(engine::GameObject& object, const CourseVolume& volume)>;
  using AttachMarker = std::function<void(engine::GameObject& object)>;

  AttachMarker startMarker;    // "StartMarker", tagged "mapStarting"
  AttachMarker finishMarker;   // "FinishMarker", tagged "endPoint"
  Attach finishTrigger;        // "FinishTrigger", the child of FinishMarker
  Attach checkpoint;           // "Checkpoint1", ...
  Attach respawnVolume;        // "RespawnVolume1", ...
  Attach slowMotionZone;       // "SlowMotionZone1", ...
  Attach fire;                 // "Fire1", ... (carries a "fire" ParticleSystem)
  Attach fireOut;              // "FireOut1", ... (carries the surface's MeshRenderer)
  Attach cameraShake;          // "CameraShake1", ...
};

struct BuiltCourse {
  engine::GameObject* root = nullptr;
  engine::GameObject* startMarker = nullptr;
  engine::GameObject* finishMarker = nullptr;
  engine::GameObject* finishTrigger = nullptr;
  RacingLine* racingLine = nullptr;
};

// Builds the course under `root` (positions in the file are in root's frame). The
// root is switched off first and left off, so nothing of an unplayed course wakes
// or joins the physics world until the level switches its root on.
// The course takes the look of `theme` (deck colours, sky, scenery).
BuiltCourse buildCourse(const CourseFile& course, engine::GameObject& root, const CourseAttachments& attach = {},
                        const CourseTheme& theme = dayTheme());

}  // namespace game
