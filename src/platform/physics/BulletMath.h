#pragma once
// Conversions between the engine's vectors and Bullet's. Both use the same axes
// (y up, z forward), so nothing is flipped.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"

namespace engine {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(Vec3 position, Quat rotation) { return btTransform(toBullet(rotation), toBullet(position)); }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBullet(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}.normalized(); }

}  // namespace engine

namespace engine {

// What a Bullet object's user pointer holds: a Rigidbody or a static Collider.
inline constexpr int kPhysicsBodyTag = 1;
inline constexpr int kStaticColliderTag = 2;

}  // namespace engine
