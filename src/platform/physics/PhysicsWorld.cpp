#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriangleMeshShape.h"

namespace engine {

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, and it
// writes every slot up front: 3.6 MB resident per world. A level of ours has no more
// than a few overlapping pairs at a time; past the pool Bullet takes more from the heap.
btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}
}  // namespace

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration configuration{collisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  BulletWorld world{&dispatcher, &broadphase, &solver, &configuration};

  Bullet() { world.setGravity(btVector3(0, kGravity, 0)); }
};

namespace {
// Remembers which compound part the closest hit was on, and skips one body.
struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestHit(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
      : ClosestRayResultCallback(from, to), skip_(skip) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int part = -1;

 private:
  const btCollisionObject* skip_;
};

// Everything whose box a box query touches, with those boxes.
struct NearObjects : btBroadphaseAabbCallback {
  struct Near {
    btCollisionObject* object;
    btVector3 low, high;
  };
  std::vector<Near> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back({static_cast<btCollisionObject*>(proxy->m_clientObject), proxy->m_aabbMin, proxy->m_aabbMax});
    return true;
  }
};

// Slack for the sums that move a box into a mesh's frame: Bullet moves each ray
// there with its own arithmetic, which may round the other way.
constexpr btScalar kMeshBoxSlack = 0.01f;

// Counts the triangles of a mesh whose boxes a box query reaches.
struct TriangleCount : btNodeOverlapCallback {
  int count = 0;
  void processNode(int, int) override { ++count; }
};

// False when no triangle of the static mesh `object` lies in the world box low..high,
// so that no ray inside the box can hit it; true for any other shape. One search of
// the mesh's tree for the box stands in for a search for each ray.
bool meshReaches(btCollisionObject& object, const btVector3& low, const btVector3& high) {
  btCollisionShape& shape = *object.getCollisionShape();
  if (!TriangleMeshShape::is(shape)) return true;
  btVector3 localLow, localHigh;
  btTransformAabb(low, high, kMeshBoxSlack, object.getWorldTransform().inverse(), localLow, localHigh);
  TriangleCount found;
  static_cast<btBvhTriangleMeshShape&>(shape).getOptimizedBvh()->reportAabbOverlappingNodex(&found, localLow, localHigh);
  return found.count > 0;
}

// What the closest hit of a ray `length` long tells: where, how far, and which collider or body.
RaycastHit hitOf(const ClosestHit& result, float length) {
  RaycastHit hit;
  hit.point = fromBullet(result.m_hitPointWorld);
  hit.normal = fromBullet(result.m_hitNormalWorld).normalized();
  hit.distance = result.m_closestHitFraction * length;
  const btCollisionObject* object = result.m_collisionObject;
  if (object->getUserIndex() == kStaticColliderTag) {
    hit.collider = static_cast<Collider*>(object->getUserPointer());
  } else if (object->getUserIndex() == kPhysicsBodyTag) {
    hit.rigidbody = static_cast<Rigidbody*>(object->getUserPointer());
    const btCollisionShape* shape = object->getCollisionShape();
    const auto* compound = shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
    if (compound && result.part >= 0 && result.part < compound->getNumChildShapes()) {
      hit.collider = static_cast<Collider*>(compound->getChildShape(result.part)->getUserPointer());
    }
  }
  return hit;
}
}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
  if (!bullet_) return;
  for (Rigidbody* b : bodies_) b->release(&bullet_->world);
  for (Collider* c : colliders_) releaseCollider(*c);
}

PhysicsWorld& PhysicsWorld::current() {
  if (auto* world = find()) return *world;
  throw std::logic_error("the engine has no PhysicsWorld: install one with PhysicsWorld::install(engine)");
}

PhysicsWorld* PhysicsWorld::find() { return Engine::exists() ? Engine::current().system<PhysicsWorld>() : nullptr; }

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  if (auto* world = engine.system<PhysicsWorld>()) return *world;
  return engine.addSystem(std::make_unique<PhysicsWorld>());
}

btDiscreteDynamicsWorld& PhysicsWorld::native() {
  build();
  return bullet_->world;
}

int PhysicsWorld::nativeObjectCount() { return native().getNumCollisionObjects(); }

// ---------------------------------------------------------------- membership

void PhysicsWorld::add(Rigidbody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
  bodies_.push_back(&body);
  body.shapeDirty_ = true;
  ownersDirty_ = true;  // colliders below it now move with it
}

void PhysicsWorld::remove(Rigidbody& body) {
  auto it = std::find(bodies_.begin(), bodies_.end(), &body);
  if (it == bodies_.end()) return;
  bodies_.erase(it);
  body.release(bullet_ ? &bullet_->world : nullptr);
  for (Collider* c : body.colliders_) c->owner_ = nullptr;
  body.colliders_.clear();
  ownersDirty_ = true;
  collidersPending_ = true;
  if (bodies_.empty() && colliders_.empty()) freshWorldPending_ = true;
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.id_ != 0) return;
  collider.id_ = nextColliderId_++;
  colliders_.push_back(&collider);
  ownersDirty_ = true;
  collidersPending_ = true;
}

void PhysicsWorld::remove(Collider& collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it == colliders_.end()) return;
  colliders_.erase(it);
  triggers_.forget(collider.id_);
  collider.id_ = 0;
  if (Rigidbody* owner = collider.owner_) {
    // Out of the world at once: the body's compound shape still points at this collider.
    owner->release(bullet_ ? &bullet_->world : nullptr);
    std::erase(owner->colliders_, &collider);
    owner->shapeDirty_ = true;
    collider.owner_ = nullptr;
  }
  releaseCollider(collider);
  if (bodies_.empty() && colliders_.empty()) freshWorldPending_ = true;
}

Collider* PhysicsWorld::registered(std::uint64_t id) const {
  for (Collider* c : colliders_) {
    if (c->id_ == id) return c;
  }
  return nullptr;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::build() {
  if (freshWorldPending_ || !bullet_) freshWorld();
  if (ownersDirty_) resolveOwners();
  if (collidersPending_) {
    collidersPending_ = false;
    for (Collider* c : colliders_) {
      if (!c->owner_ && !c->isTrigger && !c->staticBody_) buildCollider(*c);
    }
  }
  for (Rigidbody* b : bodies_) {
    if (b->needsRebuild()) b->build(bullet_->world);
  }
}

void PhysicsWorld::freshWorld() {
  if (bullet_) {
    for (Rigidbody* b : bodies_) b->release(&bullet_->world);
    for (Collider* c : colliders_) releaseCollider(*c);
  }
  bullet_.reset();
  bullet_ = std::make_unique<Bullet>();
  triggers_.clear();
  freshWorldPending_ = false;
  collidersPending_ = true;
  ++generation_;
}

// Each collider moves with the body on its object or its nearest parent.
void PhysicsWorld::resolveOwners() {
  ownersDirty_ = false;
  for (Collider* c : colliders_) {
    Rigidbody* owner = nullptr;
    for (Transform* t = &c->transform(); t && !owner; t = t->parent()) {
      for (auto& component : t->gameObject().components()) {
        auto* body = dynamic_cast<Rigidbody*>(component.get());
        if (body && std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) {
          owner = body;
          break;
        }
      }
    }
    if (owner == c->owner_) continue;
    if (Rigidbody* old = c->owner_) {
      old->release(&bullet_->world);
      std::erase(old->colliders_, c);
      old->shapeDirty_ = true;
    }
    releaseCollider(*c);
    collidersPending_ = true;
    c->owner_ = owner;
    if (owner) {
      owner->release(&bullet_->world);
      owner->colliders_.push_back(c);
      owner->shapeDirty_ = true;
    }
  }
}

void PhysicsWorld::buildCollider(Collider& c) {
  c.shape_ = c.makeShape();
  c.builtSize_ = c.worldSize();
  c.staticBody_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, c.shape_.get()));
  btRigidBody& body = *c.staticBody_;
  body.setWorldTransform(toBullet(c.worldCenter(), c.worldRotation()));
  body.setUserPointer(&c);
  body.setUserIndex(kStaticColliderTag);
  body.setFriction(c.friction);
  body.setRestitution(c.bounciness);
  bullet_->world.addRigidBody(&body);
  c.syncedVersion_ = c.transform().version();
}

void PhysicsWorld::releaseCollider(Collider& c) {
  if (c.staticBody_ && bullet_) bullet_->world.removeRigidBody(c.staticBody_.get());
  c.staticBody_.reset();
  if (!c.owner_) c.shape_.reset();
}

// Course pieces moved or resized by code follow at the next step.
void PhysicsWorld::refreshStatics() {
  for (Collider* c : colliders_) {
    if (c->staticBody_ && c->isTrigger) {  // made a trigger after it was built
      releaseCollider(*c);
      continue;
    }
    if (!c->staticBody_ || c->transform().version() == c->syncedVersion_) continue;
    if (!(c->worldSize() == c->builtSize_)) {
      releaseCollider(*c);
      buildCollider(*c);
      continue;
    }
    c->staticBody_->setWorldTransform(toBullet(c->worldCenter(), c->worldRotation()));
    bullet_->world.updateSingleAabb(c->staticBody_.get());
    c->syncedVersion_ = c->transform().version();
  }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::physicsStep(float dt) {
  build();
  refreshStatics();
  for (Rigidbody* b : bodies_) b->prepareStep(dt);
  bullet_->world.stepSimulation(dt, 0, dt);
  for (Rigidbody* b : bodies_) b->finishStep();
  ++steps_;
  deliverTriggerEntries();
}

// Callbacks may switch objects on and off or destroy them: each entry is checked
// against the colliders still in the world just before it is delivered.
void PhysicsWorld::deliverTriggerEntries() {
  const auto entries = triggers_.update(colliders_);
  for (const auto& entry : entries) {
    Collider* trigger = registered(entry.trigger);
    Collider* other = registered(entry.other);
    if (!trigger || !other) continue;  // an earlier callback switched one off
    // Still registered means still enabled, so neither has been freed.
    for (size_t i = 0; registered(entry.trigger) == trigger && registered(entry.other) == other; ++i) {
      GameObject& object = trigger->gameObject();
      if (object.destroyed() || other->gameObject().destroyed() || i >= object.components().size()) break;
      Component& c = *object.components()[i];
      object.engine().guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(*other); });
    }
  }
}

void PhysicsWorld::sceneUnloading() { freshWorldPending_ = true; }

void PhysicsWorld::sceneLoaded() { build(); }

// ---------------------------------------------------------------- queries

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, const Rigidbody* ignore) {
  Vec3 dir = direction.normalized();
  if (dir == Vec3{} || !(maxDistance > 0)) return false;
  build();
  refreshStatics();
  const btVector3 from = toBullet(origin), to = toBullet(origin + dir * maxDistance);
  const btCollisionObject* skip = nullptr;
  if (ignore) skip = ignore->bodyInWorld();
  ClosestHit result(from, to, skip);
  bullet_->world.rayTest(from, to, result);
  if (!result.hasHit()) return false;
  hit = hitOf(result, maxDistance);
  return true;
}

void PhysicsWorld::raycastSegments(const std::vector<Segment>& segments, std::vector<std::optional<RaycastHit>>& hits) {
  hits.assign(segments.size(), std::nullopt);
  if (segments.empty()) return;
  build();
  refreshStatics();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Segment& s : segments) {
    for (Vec3 end : {s.from, s.to}) {
      lo.setMin(toBullet(end));
      hi.setMax(toBullet(end));
    }
  }
  NearObjects near;
  bullet_->world.getBroadphase()->aabbTest(lo, hi, near);
  std::erase_if(near.objects, [&](const NearObjects::Near& n) { return !meshReaches(*n.object, lo, hi); });
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const btVector3 from = toBullet(segments[i].from), to = toBullet(segments[i].to);
    btVector3 segmentLo = from, segmentHi = from;
    segmentLo.setMin(to);
    segmentHi.setMax(to);
    ClosestHit result(from, to, nullptr);
    for (const NearObjects::Near& n : near.objects) {
      if (result.m_closestHitFraction == 0) break;
      if (TestAabbAgainstAabb2(segmentLo, segmentHi, n.low, n.high)) BulletWorld::rayTestObject(from, to, *n.object, result);
    }
    if (result.hasHit()) hits[i] = hitOf(result, (segments[i].to - segments[i].from).length());
  }
}

}  // namespace engine
