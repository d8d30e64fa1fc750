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
#include "scenes/course/RacingLine.h"

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr int kSettleFrames = 30;
constexpr float kOverviewPitch = 55;  // degrees down: steep enough to see the whole course, low enough to see its shape
constexpr float kOverviewDistance = 0.75f;  // of the course's longest side

// The racing line's extent in the world: where the course is.
struct Extent {
  Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
};

Extent courseExtent(const RacingLine& line) {
  Extent e;
  for (const RacingPoint& p : line.points()) {
    const Vec3 w = line.transform().transformPoint(p.position);
    e.low = {std::min(e.low.x, w.x), std::min(e.low.y, w.y), std::min(e.low.z, w.z)};
    e.high = {std::max(e.high.x, w.x), std::max(e.high.y, w.y), std::max(e.high.z, w.z)};
  }
  return e;
}

// Copies `from` into `to` at column `x`.
void paste(const engine::gl::Image& from, engine::gl::Image& to, int x) {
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
  engine::prefs().setInt(dataController::SELECTED_LEVEL, levelIndex);
  e.loadScene("Game");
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

  const Extent x = courseExtent(*line);
  const Vec3 centre = (x.low + x.high) * 0.5f;
  // The course's long side runs across the wide picture.
  const float across = x.high.x - x.low.x, along = x.high.z - x.low.z;
  const float yaw = along > across ? 90 : 0;
  const float reach = std::max({across, along, 40.0f});
  const Vec3 look = Quat::euler(kOverviewPitch, yaw, 0) * Vec3::forward();
  holder.transform().setPositionAndRotation(centre - look * (reach * kOverviewDistance), Quat::lookRotation(look));
  app.frame(dt);
  const engine::gl::Image above = render->capture();

  const auto& points = line->points();
  const Vec3 start = line->transform().transformPoint(points.front().position);
  const Vec3 ahead = line->transform().transformPoint(line->positionAt(40));
  const Vec3 eye = start + Vec3{0, 4, -9};
  holder.transform().setPositionAndRotation(eye, Quat::lookRotation((ahead - eye).normalized()));
  app.frame(dt);
  const engine::gl::Image fromStart = render->capture();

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
