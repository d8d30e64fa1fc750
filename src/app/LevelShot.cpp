/*
 * Renders one level twice into a single PNG: from high above the course, then from a point by its
 * start. It selects the level in the preferences, loads the "Game" scene, lets it settle and moves
 * one extra camera between the two views, running a frame before each capture. The window, the
 * course and the file writing are checked in turn, and a failure of any gives status 1.
 */
#include "app/LevelShot.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/App.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "progress/dataController.h"
#include "scenes/course/CourseOverview.h"
#include "scenes/course/RacingLine.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr int kSettleFrames = 30;

// Copies `from` into `to` at column `x`.
void paste(const engine::gl::Image& from, engine::gl::Image& to, int x) {
  // Rows beyond the shorter image are left alone, but the width is not clipped: `to` must be at
  // least x + from.width wide.
  for (int y = 0; y < from.height && y < to.height; ++y) {
    std::copy_n(from.pixel(0, y), static_cast<size_t>(from.width) * 4, to.pixel(x, y));
  }
}

}  // namespace

int takeLevelShot(App& app, int levelIndex, const std::filesystem::path& file) {
  engine::Engine& e = app.engine();
  engine::RenderSystem* render = engine::RenderSystem::current();
  if (!render) {
    std::cerr << "stuntway: --level-shot needs a window\n";
    return 1;
  }
  const double dt = App::kHeadlessFrameTime;
  app.frame(dt);  // the loading scene wakes the progress store
  // The choice has to be stored before the scene that shows it is loaded.
  engine::prefs().setInt(dataController::SELECTED_LEVEL, levelIndex);
  e.loadScene("Game");
  // At least 30 frames run, and more while the load is still pending, so the search below sees the
  // loaded scene.
  for (int i = 0; i < kSettleFrames || e.sceneLoadPending(); ++i) app.frame(dt);
  RacingLine* line = e.findObjectOfType<RacingLine>();
  if (!line || line->points().size() < 2) {
    std::cerr << "stuntway: level " << levelIndex + 1 << " has no course to show\n";
    return 1;
  }
  // Only the world: no controls, no panels over it.
  for (engine::GameObject* root : e.roots()) {
    if (root->name == "GameCanvas") root->setActive(false);
  }

  engine::GameObject& holder = e.createObject("LevelShotCamera");
  auto& camera = holder.addComponent<engine::Camera>();
  camera.depth = 100;  // over the driving and the fly-over cameras
  camera.fieldOfView = 50;
  camera.farClip = 2000;

  const CameraPose overview = courseOverview(*line);
  holder.transform().setPositionAndRotation(overview.position, overview.rotation);
  app.frame(dt);
  const engine::gl::Image above = render->capture();

  const auto& points = line->points();
  const Vec3 start = line->transform().transformPoint(points.front().position);
  const Vec3 ahead = line->transform().transformPoint(line->positionAt(40));
  // The offset is in world axes: a start at (10, 0, 20) puts the eye at (10, 4, 11).
  const Vec3 eye = start + Vec3{0, 4, -9};
  holder.transform().setPositionAndRotation(eye, Quat::lookRotation((ahead - eye).normalized()));
  app.frame(dt);
  const engine::gl::Image fromStart = render->capture();

  // Two 1280x720 captures make a 2560x720 sheet, with the second starting at column 1280.
  engine::gl::Image sheet(above.width + fromStart.width, std::max(above.height, fromStart.height));
  paste(above, sheet, 0);
  paste(fromStart, sheet, above.width);
  try {
    engine::gl::writePng(sheet, file);
  } catch (const std::exception& error) {
    std::cerr << "stuntway: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace game
