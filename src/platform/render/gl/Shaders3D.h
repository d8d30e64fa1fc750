// GLSL sources of Renderer3D's passes. Each is a body without its #version line: the
// renderer prepends "#version 330 core" and "#define SHADOWS 0|1" (the lit passes come in
// a variant with and one without the shadow-map lookup).
#pragma once

namespace engine::gl::shaders3d {

// Instanced shapes: vertex position/normal at locations 0-1, the instance's model matrix
// columns at 2-5 and its colour at 6.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;  // depth only, same inputs as kMeshVertex
extern const char* const kShadowFragment;
// The ground: a square (corners -1..1 at location 0) under the camera.
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
// The sky: one triangle over the whole view (no inputs), drawn at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Billboards: corner (-1..1) at location 0; per particle position+size at 1,
// colour at 2, glow at 3.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Depth only, at the near plane: where the UI hides the view (corners in device coordinates).
extern const char* const kHiddenVertex;
extern const char* const kHiddenFragment;

}  // namespace engine::gl::shaders3d
