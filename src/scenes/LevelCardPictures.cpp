#include "scenes/LevelCardPictures.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "scenes/course/CourseBuilder.h"
#include "scenes/course/CourseOverview.h"
#include "scenes/course/CourseTheme.h"

namespace game {

namespace {
// Cards beyond each edge of the view that are pictured before they show, and keep their
// pictures; one more would cost memory to save a few milliseconds' redraw.
constexpr int kBeside = 1;
}  // namespace

std::string LevelCardPictures::pictureName(int level) { return "level" + std::to_string(level); }

void LevelCardPictures::onEnable() { firstFrameDrawn_ = false; }

LevelCardPictures::Span LevelCardPictures::cardsInView() const {
  Span span;
  if (!view) return span;
  const engine::Rect area = view->rect();
  span.first = static_cast<int>(cards.size());
  for (int level = 0; level < static_cast<int>(cards.size()); ++level) {
    if (!cards[level]) continue;
    const engine::Rect card = cards[level]->rect();
    if (card.x + card.width <= area.x || card.x >= area.x + area.width) continue;
    span.first = std::min(span.first, level);
    span.last = std::max(span.last, level);
  }
  return span;
}

// The card nearest the middle of the view that has no picture yet; -1 when none.
int LevelCardPictures::nextToPicture(Span wanted) const {
  const int middle = (wanted.first + wanted.last) / 2;
  int best = -1;
  for (int level = std::max(wanted.first, 0); level <= wanted.last && level < static_cast<int>(cards.size()); ++level) {
    if (pictures_.contains(level)) continue;
    if (best < 0 || std::abs(level - middle) < std::abs(best - middle)) best = level;
  }
  return best;
}

void LevelCardPictures::startPicture(int level) {
  engine::Engine& e = gameObject().engine();
  const CourseLoad load = loadLevelCourse(level);
  if (!load) {
    pictures_[level] = nullptr;  // the card keeps its plain face; the load has said why
    return;
  }
  engine::GameObject& course = e.createObject("LevelPictureCourse");
  const BuiltCourse built = buildCourse(*load.course, course, {}, themeForLevel(level));
  // The course stays off (no physics, no logic); only what it draws is built.
  if (auto* scenery = course.getComponent<CourseScenery>()) scenery->sketch();

  engine::GameObject& holder = e.createObject("LevelPicture" + std::to_string(level + 1));
  auto& camera = holder.addComponent<engine::PictureCamera>();
  camera.picture = pictureName(level);
  camera.width = kWidth;
  camera.height = kHeight;
  // The picture's corners follow the card's.
  if (const auto* face = cards[level]->gameObject().getComponent<engine::Image>(); face && cards[level]->rect().width > 0)
    camera.cornerRadius = face->cornerRadius * kWidth / cards[level]->rect().width;
  const CameraPose pose = courseOverview(*built.racingLine, true);
  holder.transform().setPositionAndRotation(pose.position, pose.rotation);
  camera.draw(course);
  pictures_[level] = camera;
  course_ = course;
  waiting_ = camera;
}

void LevelCardPictures::lateUpdate() {
  engine::Engine& e = gameObject().engine();
  if (!e.drawsFrames()) return;
  // The strip's first frame is drawn as it is; pictures follow.
  if (!firstFrameDrawn_) {
    firstFrameDrawn_ = true;
    return;
  }
  if (waiting_ && !waiting_->drawn()) return;
  if (course_) e.destroy(*course_);
  course_ = nullptr;
  waiting_ = nullptr;

  const Span inView = cardsInView();
  if (inView.last < inView.first) return;
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const bool far = it->first < inView.first - kBeside || it->first > inView.last + kBeside;
    if (!far) {
      ++it;
      continue;
    }
    if (it->second) e.destroy(it->second->gameObject());
    it = pictures_.erase(it);
  }
  const int next = nextToPicture({inView.first - kBeside, inView.last + kBeside});
  if (next >= 0) startPicture(next);
}

}  // namespace game
