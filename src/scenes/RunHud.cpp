/*
 * Builds what a run needs on top of the level scene: an object with the recording, timing, result
 * and intro components, the texts they write to, and a translucent ghost car. buildRunRecorder
 * comes first, because buildRunHud takes its object and hooks labels into the components found
 * there. The gameManager supplies the panels those labels hang from, and a missing complete or
 * pause panel only drops its own part. The ghost switch and the ghost car share no pointer: they
 * meet through RecordsBook and GhostCar::instance. replayedButton stands apart and turns a
 * gameManager handler into its LevelButton value.
 */
#include "scenes/RunHud.h"

#include "level/GhostCar.h"
#include "level/GhostRecorder.h"
#include "level/LevelIntro.h"
#include "level/RunResult.h"
#include "level/RunTimer.h"
#include "level/gameManager.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarBuilder.h"
#include "progress/RecordsBook.h"
#include "scenes/UiBuilder.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The best run's car: body and cabin of the game's cars, see-through and pale.
GhostCar& buildGhostCar(engine::Engine& e) {
  GameObject& root = e.createObject("GhostCar");
  auto& ghost = root.addComponent<GhostCar>();
  const engine::CarDesign design;
  const Color paint = Color::rgb(110, 225, 255, 0.5f);
  // Parts are children of the root with local positions, so moving the root carries the whole car.
  auto part = [&](const char* name, Vec3 at, Vec3 size) {
    GameObject& o = e.createObject(name, &root);
    o.transform().setLocalPosition(at);
    auto& mesh = o.addComponent<engine::MeshRenderer>();
    mesh.size = size;
    mesh.color = paint;
  };
  const Vec3 body = design.bodySize;
  part("GhostBody", {0, 0.15f + body.y * 0.3f, 0}, {body.x, body.y * 0.6f, body.z});
  // Heights are fractions of the design's body height h, above a 0.15 base. The lower box is 0.6h
  // tall around 0.3h, so it ends at 0.6h; the cabin is 0.62h tall around 0.9h and starts at 0.59h,
  // a slight overlap that leaves no gap.
  part("GhostCabin", {0, 0.15f + body.y * 0.9f, -0.2f}, {body.x * 0.82f, body.y * 0.62f, body.z * 0.48f});
  return ghost;
}

void buildGhostSwitch(engine::Engine& e, GameObject& pausePanel) {
  UiBuilder ui{e};
  GameObject& o = ui.rect("ghostSwitch", pausePanel, {0.5f, 0.5f}, {0, -275}, {260, 60});
  o.addComponent<engine::Image>().color = Color::rgb(255, 255, 255, 0.2f);
  auto& caption = ui.label("Label", o, {0.5f, 0.5f}, {0, 0}, {260, 60}, "", 26);
  auto shownAs = [](bool on) { return on ? "GHOST: ON" : "GHOST: OFF"; };
  caption.text = shownAs(RecordsBook::current().ghostShown());
  auto& button = o.addComponent<engine::Button>();
  // The handler outlives this function, so it holds a handle to the caption and a copy of the
  // captureless lambda, not references to locals.
  button.onClick.push_back([text = engine::Handle<engine::Text>(&caption), shownAs] {
    RecordsBook& book = RecordsBook::current();
    book.setGhostShown(!book.ghostShown());
    if (text) text->text = shownAs(book.ghostShown());
    // Looked up at click time, since the ghost car is built after this switch; without one, the
    // choice still stands in the book.
    if (GhostCar* ghost = GhostCar::instance.get()) ghost->show(book.ghostShown());
  });
}

}  // namespace

GameObject& buildRunRecorder(engine::Engine& engine) {
  GameObject& o = engine.createObject("RunRecorder");
  o.addComponent<GhostRecorder>();
  o.addComponent<RunTimer>();
  o.addComponent<RunResult>();
  o.addComponent<LevelIntro>();
  return o;
}

void buildRunHud(engine::Engine& e, GameObject& recorder, gameManager& level) {
  UiBuilder ui{e};
  GameObject* gameUi = level.GameUI.get();
  GameObject* canvas = gameUi && gameUi->transform().parent() ? &gameUi->transform().parent()->gameObject() : nullptr;
  // Leaving here skips everything below, the ghost car included.
  if (!gameUi || !canvas) return;

  // The recorder must carry the components buildRunRecorder adds, as they are dereferenced
  // unchecked.
  auto& timer = *recorder.getComponent<RunTimer>();
  timer.text = &ui.label("runTimer", *gameUi, {0.5f, 1}, {0, -86}, {300, 56}, "0:00.00", 44);
  auto& gap = ui.label("ghostGap", *gameUi, {0.5f, 1}, {0, -132}, {200, 40}, "", 32);

  // The banner hangs from GameUI's parent, so hiding GameUI does not hide it.
  GameObject& banner = ui.rect("levelIntro", *canvas, {0.5f, 0.5f}, {0, 170}, {900, 120});
  banner.addComponent<engine::Image>().color = Color::rgb(16, 24, 48, 0.7f);
  auto& intro = *recorder.getComponent<LevelIntro>();
  intro.banner = &banner;
  intro.nameText = &ui.label("courseName", banner, {0.5f, 0.5f}, {0, 22}, {880, 56}, "", 46, Color::rgb(255, 200, 60));
  intro.descriptionText = &ui.label("courseDescription", banner, {0.5f, 0.5f}, {0, -30}, {880, 40}, "", 26);

  if (GameObject* panel = level.levelCompletePanel.get()) {
    auto& result = *recorder.getComponent<RunResult>();
    // One column right of the next button: the large banner of the completion ads covers the left.
    result.runTimeText = &ui.label("runTimeText", *panel, {0.5f, 0.5f}, {330, 50}, {320, 44}, "", 34);
    result.bestTimeText = &ui.label("bestTimeText", *panel, {0.5f, 0.5f}, {330, 8}, {320, 40}, "", 28);
    result.medalText = &ui.label("medalText", *panel, {0.5f, 0.5f}, {330, -38}, {320, 44}, "", 34, Color::rgb(255, 200, 60));
    auto& newBest = ui.label("newBestText", *panel, {0.5f, 0.5f}, {330, -84}, {320, 40}, "NEW BEST", 30, Color::rgb(120, 230, 120));
    // Hidden from the start, so the caption does not show until something activates it.
    newBest.gameObject().setActive(false);
    result.newBestText = &newBest;
  }
  if (GameObject* pause = level.levelPausePanel.get()) buildGhostSwitch(e, *pause);

  buildGhostCar(e).gapText = &gap;
}

// Compares member function pointers; a handler other than these four gives nullopt, so callers
// must check before using the value.
std::optional<LevelButton> replayedButton(void (gameManager::*handler)()) {
  if (handler == &gameManager::pauseButton) return LevelButton::Pause;
  if (handler == &gameManager::ResumeButton) return LevelButton::Resume;
  if (handler == &gameManager::skipCutScene) return LevelButton::SkipCutScene;
  if (handler == &gameManager::RespawnCar) return LevelButton::Respawn;
  return std::nullopt;
}

}  // namespace game
