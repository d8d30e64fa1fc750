/*
 * Waits for the level to enable the controls, then fills in the course texts and shows the banner
 * once for a fixed time.
 */
#include "level/LevelIntro.h"

#include "level/gameManager.h"
#include "platform/core/Time.h"
#include "scenes/course/CourseFile.h"

namespace game {

void LevelIntro::start() {
  if (banner) banner->setActive(false);
}

void LevelIntro::update() {
  const gameManager* level = gameManager::instance.get();
  if (!shown_ && level && level->enableControls) {
    shown_ = true;
    const CourseLoad course = loadLevelCourse(level->selectedLevel);
    if (nameText) nameText->text = course ? course.course->name : "";
    if (descriptionText) descriptionText->text = course ? course.course->description : "";
    // Controls enabled at 12.0 seconds of game time hide the banner in the first update at 14.0 or
    // later.
    hideAt_ = engine::Time::time() + kShownSeconds;
    if (banner) banner->setActive(true);
  }
  if (shown_ && banner && banner->activeInHierarchy() && engine::Time::time() >= hideAt_) banner->setActive(false);
}

}  // namespace game
