/*
 * Fills one level button's card when it starts. The course file supplies the name and a
 * description that splitInTwoLines breaks in two, and the records book supplies the medal and best
 * time. A course that fails to load or a level without a record leaves its texts empty.
 */
#include "menu/LevelCard.h"

#include "level/RunTimer.h"
#include "platform/core/GameObject.h"
#include "progress/RecordsBook.h"
#include "scenes/course/CourseFile.h"

namespace game {

namespace {
engine::Color medalColor(Medal medal) {
  switch (medal) {
    case Medal::Gold: return engine::Color::rgb(255, 200, 40);
    case Medal::Silver: return engine::Color::rgb(200, 210, 225);
    case Medal::Bronze: return engine::Color::rgb(205, 127, 50);
    case Medal::None: break;
  }
  return engine::Color::rgb(255, 255, 255, 0.25f);
}
constexpr std::size_t kOneLine = 30;  // characters that fit the card's width
}  // namespace

std::pair<std::string, std::string> splitInTwoLines(const std::string& text) {
  if (text.size() <= kOneLine) return {text, ""};
  std::size_t best = std::string::npos;
  const std::size_t middle = text.size() / 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    // The larger value comes first because these are unsigned: a negative difference would wrap to
    // a huge distance.
    const auto distance = [&](std::size_t at) { return at > middle ? at - middle : middle - at; };
    // The strict comparison keeps the earlier space on a tie: in 40 characters, with middle 20,
    // spaces at 17 and 23 are both 3 away and 17 wins.
    if (best == std::string::npos || distance(i) < distance(best)) best = i;
  }
  if (best == std::string::npos) return {text, ""};
  return {text.substr(0, best), text.substr(best + 1)};
}

void LevelCard::start() {
  const CourseLoad course = loadLevelCourse(level);
  if (nameText) nameText->text = course ? course.course->name : "";
  const auto [first, second] = splitInTwoLines(course ? course.course->description : "");
  if (descriptionLines[0]) descriptionLines[0]->text = first;
  if (descriptionLines[1]) descriptionLines[1]->text = second;
  const auto& record = RecordsBook::current().level(level);
  if (medalImage) {
    // Without a record the whole medal object is hidden, so the colour set next does not show.
    medalImage->gameObject().setActive(record.has_value());
    medalImage->color = medalColor(record ? record->medal : Medal::None);
  }
  if (bestTimeText) bestTimeText->text = record ? formatRunTime(record->bestTime) : "";
}

}  // namespace game
