/*
 * Assembles a car from a CarDesign as a small tree of objects, working from the root down. The
 * root takes the physics body and the controller with its tuning; its children are the collider
 * body, the visible shell and four wheels. All of it hangs on a root that is switched off first
 * and on again last, so the order of steps matters. Child positions are relative to the root,
 * whose height is that of the wheel hubs.
 */
#include "platform/vehicle/CarBuilder.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace engine {

namespace {
MeshRenderer& paint(GameObject& o, MeshShape shape, Vec3 size, Color color) {
  auto& r = o.addComponent<MeshRenderer>();
  r.shape = shape;
  r.size = size;
  r.color = color;
  return r;
}
}  // namespace

GameObject& buildCar(Engine& engine, const CarDesign& design, Vec3 position, GameObject* parent, bool active) {
  GameObject& root = engine.createObject(design.name, parent);
  root.setActive(false);
  root.tag = "startPoint";
  root.transform().setPosition(position);

  auto& rb = root.addComponent<Rigidbody>();
  rb.mass = design.mass;
  rb.angularDrag = 0.1f;
  // Low and a little forward: the car stays on its wheels in corners and noses down off jumps.
  rb.centerOfMass = {0, 0.2f, 0.1f};
  auto& car = root.addComponent<VehicleController>();
  car.accelerationStat = design.accelerationStat;
  car.topSpeedStat = design.topSpeedStat;
  car.nitroEnabled = design.nitro;
  car.engineForce = design.engineForce;
  car.brakeForce = design.brakeForce;
  car.downforce = design.downforce;
  car.antiRoll = design.antiRoll;
  car.suspension = design.suspension;
  car.audio().layout = design.engineSources;

  GameObject& body = engine.createObject("Body", &root);
  body.tag = "Player";
  // Half the height is added because the position is the box's centre: with the default design
  // 0.15 + 0.45 = 0.6, which puts the underside at 0.15.
  body.transform().setLocalPosition({0, kCarBodyClearance + design.bodySize.y * 0.5f, 0});
  body.addComponent<BoxCollider>().size = design.bodySize;
  if (design.body) {
    // Gets the root, not the Body child, and runs before any wheel exists; Body then carries just
    // the collider.
    design.body(root);
  } else {
    // The painted box fills the lower 60% of the collider. By default it is 0.54 high and centred
    // 0.18 lower, so it spans 0.15 to 0.69, where the cabin begins.
    paint(body, MeshShape::Box, {design.bodySize.x, design.bodySize.y * 0.6f, design.bodySize.z}, design.paint)
        .center = {0, -design.bodySize.y * 0.2f, 0};
    GameObject& cabin = engine.createObject("Cabin", &root);
    const Vec3 cabinSize{design.bodySize.x * 0.82f, design.bodySize.y * 0.62f, design.bodySize.z * 0.48f};
    cabin.transform().setLocalPosition({0, kCarBodyClearance + design.bodySize.y * 0.6f + cabinSize.y * 0.5f, -0.2f});
    paint(cabin, MeshShape::Box, cabinSize, Color::rgb(40, 50, 70));
  }

  const struct {
    const char* name;
    float side, end;
  } wheels[] = {{"WheelFL", -1, 1}, {"WheelFR", 1, 1}, {"WheelRL", -1, -1}, {"WheelRR", 1, -1}};
  for (const auto& w : wheels) {
    GameObject& o = engine.createObject(w.name, &root);
    o.transform().setLocalPosition({w.side * design.track * 0.5f, 0, w.end * design.wheelBase * 0.5f});
    auto& wheel = o.addComponent<VehicleWheel>();
    wheel.radius = design.wheelRadius;
    // The front axle steers and the rear one drives; `end` gives both the sign of z and the role.
    wheel.steered = w.end > 0;
    wheel.powered = w.end < 0;
    const float d = design.wheelRadius * 2;
    paint(o, MeshShape::Cylinder, {design.wheelWidth, d, d}, Color::rgb(25, 25, 25));
  }
  if (active) root.setActive(true);
  return root;
}

}  // namespace engine
