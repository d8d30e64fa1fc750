// Splits the solid shapes that cast sun shadows into the still ones (the course: nothing
// moved them for a while) and the moving ones (the car, a swinging barrier), frame by
// frame, so the still ones' shadows can be drawn once and reused.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

class ShadowCasters {
 public:
  // A shape counts as still once it kept its place this many frames running; a car whose
  // physics steps less often than the frames are drawn stays moving.
  static constexpr int kFramesToSettle = 30;

  // `meshes` in the scene's order, which stays the same while nothing is created or removed;
  // a different count starts every shape over as moving.
  void update(const std::vector<MeshInstance>& meshes);

  const std::vector<MeshInstance>& still() const { return still_; }
  const std::vector<MeshInstance>& moving() const { return moving_; }
  // Names the still set and every place in it: equal keys, equal shadows.
  std::uint64_t stillKey() const { return stillKey_; }

 private:
  struct Tracked {
    Shape shape;
    Mat4 model;
    int framesInPlace;
  };
  std::vector<Tracked> tracked_;
  std::vector<MeshInstance> still_, moving_;
  std::uint64_t stillKey_ = 0;
};

}  // namespace engine::gl
