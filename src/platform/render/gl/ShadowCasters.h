// Splits the solid shapes and meshes that cast sun shadows into the still ones (the
// course: nothing moved them for a while) and the moving ones (the car, a swinging
// barrier), frame by frame, so the still ones' shadows can be drawn once and reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/gl/Scene3D.h"

namespace engine::gl {

class ShadowCasters {
 public:
  // A shape counts as still once it kept its place this many frames running; a car whose
  // physics steps less often than the frames are drawn stays moving.
  static constexpr int kFramesToSettle = 30;

  // `meshes` and `customMeshes` in the scene's order, which stays the same while nothing
  // is created or removed; a different count starts every one of that list over as moving.
  void update(const std::vector<MeshInstance>& meshes, const std::vector<CustomMeshInstance>& customMeshes);

  const std::vector<MeshInstance>& still() const { return still_; }
  const std::vector<MeshInstance>& moving() const { return moving_; }
  // Places in `customMeshes` (all of them solid, so all of them cast).
  const std::vector<std::size_t>& stillCustom() const { return stillCustom_; }
  const std::vector<std::size_t>& movingCustom() const { return movingCustom_; }
  // Names the still sets and every place in them: equal keys, equal shadows.
  std::uint64_t stillKey() const { return stillKey_; }

  // Remembers the moving shapes as they are now drawn into the frame's shadow map.
  void markMovingDrawn() { drawnMoving_ = moving_; }
  // Whether the moving shapes are those last marked drawn, no corner of any of them now
  // more than `distance` (metres) from where it was then: they would throw the shadows
  // drawn. Frames drawn faster than a shape moves (the menu's turntable) keep that map.
  bool movingWithin(float distance) const;

 private:
  struct Tracked {
    std::uint64_t what;  // the shape, or the custom mesh's id
    Mat4 model;
    int framesInPlace;
  };
  // Counts the frame for tracked[i] and tells whether it has settled.
  static bool settled(std::vector<Tracked>& tracked, std::size_t i, std::uint64_t what, const Mat4& model);
  void addToKey(std::size_t i, std::uint64_t what, const Mat4& model);

  std::vector<Tracked> tracked_, trackedCustom_;
  std::vector<MeshInstance> still_, moving_, drawnMoving_;
  std::vector<std::size_t> stillCustom_, movingCustom_;
  std::uint64_t stillKey_ = 0;
};

}  // namespace engine::gl
